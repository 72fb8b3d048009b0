/*
 * Lists the garage block's 19 slots with literal numbers, constant names, writers and
 * Turkish-then-English texts, then the door command names and the measured behaviour figures, and
 * bundles them into one Description. The keypad takes slots 0 to 11, the motor and lamps 12 to 17,
 * and the simulation's door reading 18.
 */
#pragma once

#include <array>

#include "simulations/kit/slot_description.h"

// The garage's block in words, for the documents, the learner's libraries and the slot
// inspector; numbers are literal on purpose, so a slip in garage_slots.h shows up against them.
namespace corvane::garage::description {

using slots::Fact;
using slots::Slot;
using slots::Text;
using slots::Value;
using slots::Writer;

inline constexpr Text none{};
// A key's slot number is its digit, so slot 7 means key “7”; “#” and “X” follow at 10 and 11.
inline constexpr Text key{"tuş takımının “0”…“9” tuşu basılı (hücre numarası = rakam)",
                          "the keypad's key “0”…“9” is held (slot number = digit)"};
inline constexpr Text held{"basılıyken 1, bırakılınca 0", "1 while held, 0 once released"};
inline constexpr Text colour{"uyarı ışığının kırmızı / yeşil / mavi payı", "the warning light's red / green / blue part"};
// Out-of-range parts are clamped, not wrapped: 300 is taken as 255 and -5 as 0.
inline constexpr Text colourValues{"0–255; dışındaki değerler en yakın uca çekilir",
                                   "0–255; values outside are taken as the nearest end"};

// Slot 18 counts how closed the door is, so the starting value of 100 in the facts means a shut
// door and 0 means fully open.
inline constexpr std::array slotTable{
    Slot{0, "GARAGE_KEY0", Writer::screenButton, none, key, held},
    Slot{1, "GARAGE_KEY1", Writer::screenButton, none, key, held},
    Slot{2, "GARAGE_KEY2", Writer::screenButton, none, key, held},
    Slot{3, "GARAGE_KEY3", Writer::screenButton, none, key, held},
    Slot{4, "GARAGE_KEY4", Writer::screenButton, none, key, held},
    Slot{5, "GARAGE_KEY5", Writer::screenButton, none, key, held},
    Slot{6, "GARAGE_KEY6", Writer::screenButton, none, key, held},
    Slot{7, "GARAGE_KEY7", Writer::screenButton, none, key, held},
    Slot{8, "GARAGE_KEY8", Writer::screenButton, none, key, held},
    Slot{9, "GARAGE_KEY9", Writer::screenButton, none, key, held},
    Slot{10, "GARAGE_KEY_HASH", Writer::screenButton, none, {"“#” tuşu basılı", "the “#” key is held"}, held},
    Slot{11, "GARAGE_KEY_X", Writer::screenButton, none, {"“X” tuşu basılı", "the “X” key is held"}, held},
    Slot{12, "GARAGE_DOOR_MOTOR", Writer::programAndPanel, none, {"kapı motoru", "the door motor"},
         {"0 dur, 1 yukarı (aç), 2 aşağı (kapat); başka her değer kapıyı olduğu yerde bırakır",
          "0 stop, 1 up (open), 2 down (close); any other value leaves the door where it is"}},
    Slot{13, "GARAGE_LAMP", Writer::programAndPanel, none, {"tavan lambası", "the ceiling lamp"},
         {"1 yanar; başka her değer söndürür", "1 on; any other value off"}},
    Slot{14, "GARAGE_WARNING_RED", Writer::program, none, colour, colourValues},
    Slot{15, "GARAGE_WARNING_GREEN", Writer::program, none, colour, colourValues},
    Slot{16, "GARAGE_WARNING_BLUE", Writer::program, none, colour, colourValues},
    Slot{17, "GARAGE_WARNING_SWITCH", Writer::program, none,
         {"uyarı ışığı: tuş takımının hemen üstündeki şerit", "the warning light: the strip just above the keypad"},
         {"1 yanar; başka her değer söndürür", "1 on; any other value off"}},
    Slot{18, "GARAGE_DOOR_CLOSED_PERCENT", Writer::simulation, none,
         {"kapı yüzde kaç kapalı", "how many percent the door is closed"},
         {"100 kapalı … 0 tamamen açık; her adımda yenilenir", "100 closed … 0 fully open; renewed on every step"}},
};

// Names for the door motor's commands 0, 1 and 2, so learner code need not write bare numbers.
inline constexpr std::array valueTable{
    Value{"GARAGE_DOOR_STOP", 0},
    Value{"GARAGE_DOOR_OPEN", 1},
    Value{"GARAGE_DOOR_CLOSE", 2},
};

// Every number the garage's pages state about how it behaves; the facts tests measure each.
inline constexpr std::array factTable{
    Fact{"garage.stepMs", 31},
    Fact{"garage.startPercent", 100},
    Fact{"garage.openSteps", 213},
    Fact{"garage.openSeconds", 6.6, 1},
};

// Bundles the tables under the id garage and the mapping name torvelgaraj. The facts agree with
// each other: 213 steps of 31 ms make 6603 ms, given as 6.6 s.
inline constexpr slots::Description table{"garage", "torvelgaraj", slotTable, valueTable, factTable};

}  // namespace corvane::garage::description
