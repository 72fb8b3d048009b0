#pragma once

#include <array>

#include "simulations/kit/slot_description.h"

// The room's block in words, for the documents, the learner's libraries and the slot
// inspector; numbers are literal on purpose, so a slip in room_slots.h shows up against them.
namespace corvane::room::description {

using slots::Fact;
using slots::Slot;
using slots::Text;
using slots::Value;
using slots::Writer;

inline constexpr Text none{};
inline constexpr Text onOff{"1 açık; başka her değer kapalı", "1 on; any other value off"};

inline constexpr std::array slotTable{
    Slot{0, "ROOM_AIR_CONDITIONER", Writer::programAndPanel, none, {"klima", "the air conditioner"}, onOff},
    Slot{1, "ROOM_LAMP", Writer::programAndPanel, none, {"tavan lambası", "the ceiling lamp"}, onOff},
    Slot{2, "ROOM_TEMPERATURE", Writer::simulation, none, {"oda sıcaklığı", "the room's temperature"},
         {"tam derece (°C), 12–45; her 16 ms'lik adımda yenilenir",
          "whole degrees Celsius, 12–45; renewed on every 16 ms step"}},
    Slot{3, "ROOM_DAYLIGHT", Writer::simulation, none, {"gün ışığı", "the daylight"},
         {"tam lüks, 20–1000; her 16 ms'lik adımda yenilenir", "whole lux, 20–1000; renewed on every 16 ms step"}},
    Slot{4, "ROOM_CURTAIN_MOTOR", Writer::programAndPanel,
         {"perde ucuna varınca simülasyon 0 yazar", "the simulation writes 0 when the curtain reaches its end"},
         {"perde motoru", "the curtain motor"},
         {"0 dur, 1 yukarı (aç), 2 aşağı (kapat); başka her değer perdeyi olduğu yerde bırakır",
          "0 stop, 1 up (open), 2 down (close); any other value leaves the curtain where it is"}},
};

inline constexpr std::array valueTable{
    Value{"ROOM_SWITCH_ON", 1},
    Value{"ROOM_CURTAIN_STOP", 0},
    Value{"ROOM_CURTAIN_UP", 1},
    Value{"ROOM_CURTAIN_DOWN", 2},
};

// Every number the room's pages state about how it behaves; the facts tests measure each.
inline constexpr std::array factTable{
    Fact{"room.stepMs", 16},
    Fact{"room.climateMs", 100},
    Fact{"room.startTemperature", 24},
    Fact{"room.coolestByAc", 13},
    Fact{"room.warmestWithoutAc", 44},
    Fact{"room.sliderLowest", 12},
    Fact{"room.sliderHighest", 45},
    Fact{"room.delaySeconds", 1},
    Fact{"room.secondsPerDegree", 0.1, 1},
    Fact{"room.startLux", 20},
    Fact{"room.luxPerSecond", 10},
    Fact{"room.daylightCycleSeconds", 196},
    Fact{"room.curtainSteps", 277},
    Fact{"room.curtainSeconds", 4.4, 1},
};

inline constexpr slots::Description table{"room", "torveloda", slotTable, valueTable, factTable};

}  // namespace corvane::room::description
