/*
 * Lists each of the elevator block's 39 slots with its literal number, constant name, writer and
 * paired texts, then the named command values and the measured behaviour figures, and bundles the
 * three arrays into one Description. Each Text holds the Turkish wording first and the English
 * second. Shared Texts are reused wherever floors repeat the same slot, so their wording has to
 * fit every floor they serve.
 */
#pragma once

#include <array>

#include "simulations/kit/slot_description.h"

// The elevator's block in words, for the documents, the learner's libraries and the slot
// inspector; numbers are literal on purpose, so a slip in elevator_slots.h shows up against them.
namespace corvane::elevator::description {

using slots::Fact;
using slots::Slot;
using slots::Text;
using slots::Value;
using slots::Writer;

// Fills the field between the writer and the description in every row below; no row sets that
// field to anything else.
inline constexpr Text none{};
// The scene draws a direction arrow only when its slot reads exactly 1, so a learner writing 2 or
// -1 gets a dark light.
inline constexpr Text onOff{"1 yanar; başka her değer söndürür", "1 on; any other value off"};
// The model rewrites these flags in each 16 ms step, so anything else written to them is
// overwritten at the next step.
inline constexpr Text flag{"1 ya da 0; her adımda yenilenir", "1 or 0; renewed on every step"};
inline constexpr Text held{"basılıyken 1, bırakılınca 0", "1 while held, 0 once released"};
inline constexpr Text upLight{"katın yukarı ok ışığı", "the floor's up arrow light"};
inline constexpr Text downLight{"katın aşağı ok ışığı", "the floor's down arrow light"};
// Set from the model's currentFloor, which lets floors 1 and 2 count one unit either side of their
// offset but floor 3 only its exact offset 0.
inline constexpr Text cabinHere{"kabin bu katta duruyor", "the cabin is at this floor"};
// Reads 1 for any door offset below 0, so it turns on at the first opening step, while the
// fully-open flag waits for offset -40.
inline constexpr Text doorNotClosed{"katın kapısı kapalı değil (biraz ya da tamamen açık)",
                                    "the floor's landing door is not closed (a little or fully open)"};
inline constexpr Text upCall{"katın ▲ çağrı düğmesi basılı", "the floor's ▲ call button is held"};
inline constexpr Text downCall{"katın ▼ çağrı düğmesi basılı", "the floor's ▼ call button is held"};
inline constexpr Text upCallLamp{"▲ çağrı düğmesinin lambası", "the lamp in the ▲ call button"};
inline constexpr Text downCallLamp{"▼ çağrı düğmesinin lambası", "the lamp in the ▼ call button"};
inline constexpr Text doorMotor{"katın kapı motoru", "the floor's landing door motor"};
// The model acts only on 1 and 2 and leaves the door where it is for any other value, which is
// what stopping means here.
inline constexpr Text doorMotorValues{"0 dur, 1 aç, 2 kapat; başka her değer durdurur",
                                      "0 stop, 1 open, 2 close; any other value stops"};
// One text serves all three cabin-button rows, slots 29 to 31, so it names every button; those
// rows run from button 3 down to button 1.
inline constexpr Text cabinButton{"kabindeki “3” / “2” / “1” düğmesi basılı",
                                  "the cabin's button “3” / “2” / “1” is held"};
inline constexpr Text cabinButtonLamp{"kabindeki “3” / “2” / “1” düğmesinin lambası",
                                      "the lamp in the cabin's button “3” / “2” / “1”"};
// Shared by slots 36 to 38, which unlike the cabin buttons run from floor 1 up to floor 3.
inline constexpr Text doorFullyOpen{"1. / 2. / 3. katın kapısı tamamen açık",
                                    "the landing door of floor 1 / 2 / 3 is fully open"};

// Row order and first numbers must agree with the enum in elevator_slots.h. Floor blocks start
// every nine slots (0, 9, 18), and the fully-open flags sit at 36 to 38, after the shared cabin
// slots, not inside each floor's nine.
inline constexpr std::array slotTable{
    Slot{0, "ELEVATOR_FLOOR1_UP_LIGHT", Writer::program, none, upLight, onOff},
    Slot{1, "ELEVATOR_FLOOR1_DOWN_LIGHT", Writer::program, none, downLight, onOff},
    Slot{2, "ELEVATOR_FLOOR1_CABIN_HERE", Writer::simulation, none, cabinHere, flag},
    Slot{3, "ELEVATOR_FLOOR1_DOOR_NOT_CLOSED", Writer::simulation, none, doorNotClosed, flag},
    Slot{4, "ELEVATOR_FLOOR1_UP_CALL", Writer::screenButton, none, upCall, held},
    Slot{5, "ELEVATOR_FLOOR1_DOWN_CALL", Writer::screenButton, none, downCall, held},
    Slot{6, "ELEVATOR_FLOOR1_UP_CALL_LAMP", Writer::program, none, upCallLamp, onOff},
    Slot{7, "ELEVATOR_FLOOR1_DOWN_CALL_LAMP", Writer::program, none, downCallLamp, onOff},
    Slot{8, "ELEVATOR_FLOOR1_DOOR_MOTOR", Writer::programAndPanel, none, doorMotor, doorMotorValues},
    Slot{9, "ELEVATOR_FLOOR2_UP_LIGHT", Writer::program, none, upLight, onOff},
    Slot{10, "ELEVATOR_FLOOR2_DOWN_LIGHT", Writer::program, none, downLight, onOff},
    Slot{11, "ELEVATOR_FLOOR2_CABIN_HERE", Writer::simulation, none, cabinHere, flag},
    Slot{12, "ELEVATOR_FLOOR2_DOOR_NOT_CLOSED", Writer::simulation, none, doorNotClosed, flag},
    Slot{13, "ELEVATOR_FLOOR2_UP_CALL", Writer::screenButton, none, upCall, held},
    Slot{14, "ELEVATOR_FLOOR2_DOWN_CALL", Writer::screenButton, none, downCall, held},
    Slot{15, "ELEVATOR_FLOOR2_UP_CALL_LAMP", Writer::program, none, upCallLamp, onOff},
    Slot{16, "ELEVATOR_FLOOR2_DOWN_CALL_LAMP", Writer::program, none, downCallLamp, onOff},
    Slot{17, "ELEVATOR_FLOOR2_DOOR_MOTOR", Writer::programAndPanel, none, doorMotor, doorMotorValues},
    Slot{18, "ELEVATOR_FLOOR3_UP_LIGHT", Writer::program, none, upLight, onOff},
    Slot{19, "ELEVATOR_FLOOR3_DOWN_LIGHT", Writer::program, none, downLight, onOff},
    Slot{20, "ELEVATOR_FLOOR3_CABIN_HERE", Writer::simulation, none, cabinHere, flag},
    Slot{21, "ELEVATOR_FLOOR3_DOOR_NOT_CLOSED", Writer::simulation, none, doorNotClosed, flag},
    Slot{22, "ELEVATOR_FLOOR3_UP_CALL", Writer::screenButton, none, upCall, held},
    Slot{23, "ELEVATOR_FLOOR3_DOWN_CALL", Writer::screenButton, none, downCall, held},
    Slot{24, "ELEVATOR_FLOOR3_UP_CALL_LAMP", Writer::program, none, upCallLamp, onOff},
    Slot{25, "ELEVATOR_FLOOR3_DOWN_CALL_LAMP", Writer::program, none, downCallLamp, onOff},
    Slot{26, "ELEVATOR_FLOOR3_DOOR_MOTOR", Writer::programAndPanel, none, doorMotor, doorMotorValues},
    Slot{27, "ELEVATOR_CABIN_MOTOR", Writer::programAndPanel, none, {"kabin motoru", "the cabin motor"},
         {"0 dur, 1 yukarı, 2 aşağı; başka her değer durdurur", "0 stop, 1 up, 2 down; any other value stops"}},
    Slot{28, "ELEVATOR_ERROR_SIGNAL", Writer::simulation, none,
         {"hata sinyali: bir motor ucuna dayanmışken hâlâ itiyor (kabin en üstte ya da en altta, bir kapı "
          "tamamen açık ya da kapalı)",
          "error signal: a motor still pushes at its end (the cabin at the top or the bottom, a door fully "
          "open or closed)"},
         {"sinyal sürerken 1, sonra 0", "1 while the signal runs, then 0"}},
    Slot{29, "ELEVATOR_CABIN_BUTTON3", Writer::screenButton, none, cabinButton, held},
    Slot{30, "ELEVATOR_CABIN_BUTTON2", Writer::screenButton, none, cabinButton, held},
    Slot{31, "ELEVATOR_CABIN_BUTTON1", Writer::screenButton, none, cabinButton, held},
    Slot{32, "ELEVATOR_CABIN_BUTTON3_LAMP", Writer::program, none, cabinButtonLamp, onOff},
    Slot{33, "ELEVATOR_CABIN_BUTTON2_LAMP", Writer::program, none, cabinButtonLamp, onOff},
    Slot{34, "ELEVATOR_CABIN_BUTTON1_LAMP", Writer::program, none, cabinButtonLamp, onOff},
    Slot{35, "ELEVATOR_CABIN_DISPLAY", Writer::program, none, {"kabin göstergesi", "the cabin's display"},
         {"herhangi bir tamsayı, olduğu gibi gösterilir", "any whole number, shown as it is"}},
    Slot{36, "ELEVATOR_FLOOR1_DOOR_FULLY_OPEN", Writer::simulation, none, doorFullyOpen, flag},
    Slot{37, "ELEVATOR_FLOOR2_DOOR_FULLY_OPEN", Writer::simulation, none, doorFullyOpen, flag},
    Slot{38, "ELEVATOR_FLOOR3_DOOR_FULLY_OPEN", Writer::simulation, none, doorFullyOpen, flag},
};

// Lets learner code name commands instead of writing bare numbers. The cabin and door commands
// reuse 0, 1 and 2 under different names, as CabinCommand and DoorCommand do.
inline constexpr std::array valueTable{
    Value{"ELEVATOR_CABIN_STOP", 0}, Value{"ELEVATOR_CABIN_UP", 1},   Value{"ELEVATOR_CABIN_DOWN", 2},
    Value{"ELEVATOR_DOOR_STOP", 0},  Value{"ELEVATOR_DOOR_OPEN", 1},  Value{"ELEVATOR_DOOR_CLOSE", 2},
    Value{"ELEVATOR_FLOOR_COUNT", 3},
};

// Every number the elevator's pages state about how it behaves; the facts tests measure each.
inline constexpr std::array factTable{
    Fact{"elevator.stepMs", 16},
    Fact{"elevator.startFloor", 3},
    Fact{"elevator.floorSteps", 292},
    Fact{"elevator.floorSeconds", 4.7, 1},
    Fact{"elevator.threeToOneSeconds", 9.3, 1},
    Fact{"elevator.doorSteps", 40},
    Fact{"elevator.doorSeconds", 0.64, 2},
    Fact{"elevator.passFloor2Steps", 3},
    Fact{"elevator.passFloor2Ms", 48},
    Fact{"elevator.errorSteps", 10},
};

// Bundles the tables under the id and the mapping name that elevatorDescriptor also sets. The
// facts follow from ElevatorModel: 292 steps between floors at 16 ms give 4672 ms, shown as 4.7 s;
// 584 steps from floor 3 to floor 1 give 9.3 s; 40 door steps give 0.64 s; floor 2's one-unit
// tolerance either side covers 3 steps, or 48 ms, of passing it.
inline constexpr slots::Description table{"elevator", "torvelasansor", slotTable, valueTable, factTable};

}  // namespace corvane::elevator::description
