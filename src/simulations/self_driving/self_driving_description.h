/*
 * Describes the car's block in Turkish and English for people and tools. The slot table gives each
 * slot's number, name, writer, note, title and meaning. The value table names the constants a
 * learner's program uses, and the fact table lists numbers about the car's behaviour. The three
 * tables are bundled into one description, which the descriptor hands to the slot inspector.
 */
#pragma once

#include <array>

#include "simulations/kit/slot_description.h"

// The car's block in words, for the documents, the learner's libraries and the slot inspector;
// numbers are literal on purpose, so a slip in self_driving_slots.h shows up against them.
namespace corvane::self_driving::description {

using slots::Fact;
using slots::Slot;
using slots::Text;
using slots::Value;
using slots::Writer;

// Fills the note of a slot that has none; only the drive slot carries a note, the guard's write of
// 0.
inline constexpr Text none{};

// The trailing 181 on the lidar entry makes it span slots 0..180, so the drive slot starts at 181
// right after it.
inline constexpr std::array slotTable{
    Slot{0, "SELF_DRIVING_LIDAR", Writer::simulation, none,
         {"k. lidar ışınının uzaklığı (k = hücre numarası); ışın k, aracın sağından sola doğru 2·k derece",
          "distance seen by lidar ray k (k = slot number); ray k points 2·k degrees from the car's right "
          "towards its left"},
         {"1–100 birim; 100 birim içinde çizgi yoksa 0; her adımda yenilenir",
          "1–100 units; 0 when no line is within 100 units; renewed on every step"},
         181},
    Slot{181, "SELF_DRIVING_DRIVE", Writer::programAndPanel,
         {"çarpışma koruması durdurunca 0 yazar", "the collision guard writes 0 when it stops the car"},
         {"sürüş", "drive"},
         {"artı bir değer ileri, eksi bir değer geri, 0 dur; koruma yalnızca tam 1 ve −1'i durdurur",
          "any positive value forward, any negative value backward, 0 stop; the guard only stops exactly 1 "
          "and −1"}},
    Slot{182, "SELF_DRIVING_STEERING", Writer::programAndPanel, none, {"direksiyon açısı", "steering angle"},
         {"derece, −60…60 (dışındaki değerler uca çekilir); artı sola, eksi sağa döndürür",
          "degrees, −60…60 (values beyond are taken as the end); positive turns left, negative right"}},
    Slot{183, "SELF_DRIVING_COLLISION", Writer::simulation, none, {"çarpışma durdurması", "collision stop"},
         {"koruma aracı durdurunca 1; araç yeniden sürüldüğü her adımda 0",
          "1 after the guard stopped the car; 0 after every step in which it is driven"}},
};

// The ray values are slot numbers, not degrees: ray 45 lies 90 degrees from the car's right,
// straight ahead, and ray 135 lies at 270 degrees, behind.
inline constexpr std::array valueTable{
    Value{"SELF_DRIVING_LIDAR_RANGE", 100},     Value{"SELF_DRIVING_LIDAR_NOTHING_SEEN", 0},
    Value{"SELF_DRIVING_LIDAR_RIGHT_RAY", 0},   Value{"SELF_DRIVING_LIDAR_AHEAD_RAY", 45},
    Value{"SELF_DRIVING_LIDAR_LEFT_RAY", 90},   Value{"SELF_DRIVING_LIDAR_BEHIND_RAY", 135},
    Value{"SELF_DRIVING_DRIVE_STOP", 0},        Value{"SELF_DRIVING_DRIVE_FORWARD", 1},
    Value{"SELF_DRIVING_DRIVE_BACKWARD", -1},   Value{"SELF_DRIVING_STEERING_MIN", -60},
    Value{"SELF_DRIVING_STEERING_MAX", 60},
};

// Every number the car's pages state about how it behaves; the facts tests measure each.
inline constexpr std::array factTable{
    Fact{"self_driving.stepMs", 31},
    Fact{"self_driving.rayCount", 181},
    Fact{"self_driving.rayDegrees", 2},
    Fact{"self_driving.lidarRange", 100},
    Fact{"self_driving.newAngleStandingSteps", 1},
    Fact{"self_driving.unitsPerStep", 1},
    Fact{"self_driving.radiusFactor", 35},
    Fact{"self_driving.arcPerStep", 0.61, 2},
    Fact{"self_driving.maxTurnPerStep", 0.87, 2},
    Fact{"self_driving.aheadFirstRay", 33},
    Fact{"self_driving.aheadLastRay", 57},
    Fact{"self_driving.aheadConeDegrees", 24},
    Fact{"self_driving.aheadDistance", 24},
    Fact{"self_driving.behindFirstRay", 119},
    Fact{"self_driving.behindLastRay", 149},
    Fact{"self_driving.behindLeftDegrees", 32},
    Fact{"self_driving.behindRightDegrees", 28},
    Fact{"self_driving.behindDistance", 22},
};

// Gathers the three tables under the same id and mapping name the descriptor uses. Among the
// facts, arcPerStep is wheelBase·π/180 = 35·0.01745 ≈ 0.61. The heading turns by sin(steering)
// degrees on a radius of 35 ÷ sin(steering), so every curve gives the same arc per step.
inline constexpr slots::Description table{"self_driving", "torvelyol", slotTable, valueTable, factTable};

}  // namespace corvane::self_driving::description
