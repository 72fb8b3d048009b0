#pragma once

#include <array>

// The elevator block's slot numbers: the contract with the learner's program, whose C header
// and Python module carry the same names. Floors are numbered 1 (bottom) to 3 (top).
namespace corvane::elevator {

enum Slot : int {
    // Floor 1 (slots 0-8). Each floor has the same nine slots; floor n starts at 9 * (n - 1).
    floor1UpLight = 0,          // learner: up direction light, 1 on
    floor1DownLight = 1,        // learner: down direction light, 1 on
    floor1CabinHere = 2,        // simulation: the cabin stands at this floor, 1 or 0
    floor1DoorNotClosed = 3,    // simulation: the landing door is not closed, 1 or 0
    floor1UpCall = 4,           // simulation: hall up button held, 1 or 0
    floor1DownCall = 5,         // simulation: hall down button held, 1 or 0
    floor1UpCallLamp = 6,       // learner: lamp of the up button, 1 lit
    floor1DownCallLamp = 7,     // learner: lamp of the down button, 1 lit
    floor1DoorMotor = 8,        // learner and panel: DoorCommand

    floor2UpLight = 9,
    floor2DownLight = 10,
    floor2CabinHere = 11,
    floor2DoorNotClosed = 12,
    floor2UpCall = 13,
    floor2DownCall = 14,
    floor2UpCallLamp = 15,
    floor2DownCallLamp = 16,
    floor2DoorMotor = 17,

    floor3UpLight = 18,
    floor3DownLight = 19,
    floor3CabinHere = 20,
    floor3DoorNotClosed = 21,
    floor3UpCall = 22,
    floor3DownCall = 23,
    floor3UpCallLamp = 24,
    floor3DownCallLamp = 25,
    floor3DoorMotor = 26,

    cabinMotor = 27,            // learner and panel: CabinCommand
    errorSignal = 28,           // simulation: 1 while the end-stop error signal runs
    cabinButton3 = 29,          // simulation: cabin button "3" held, 1 or 0
    cabinButton2 = 30,
    cabinButton1 = 31,
    cabinButton3Lamp = 32,      // learner: lamp of cabin button "3", 1 lit
    cabinButton2Lamp = 33,
    cabinButton1Lamp = 34,
    cabinDisplay = 35,          // learner: any integer, shown in decimal
    floor1DoorFullyOpen = 36,   // simulation: the landing door is fully open, 1 or 0
    floor2DoorFullyOpen = 37,
    floor3DoorFullyOpen = 38,
};

// Values of the cabin motor slot; anything else stops the cabin.
enum class CabinCommand : int { stop = 0, up = 1, down = 2 };
// Values of a landing door motor slot; anything else stops the door.
enum class DoorCommand : int { stop = 0, open = 1, close = 2 };

inline constexpr int floorCount = 3;

// Every slot that concerns one floor, so code that walks the floors names its slots.
struct FloorSlots {
    Slot upLight;
    Slot downLight;
    Slot cabinHere;
    Slot doorNotClosed;
    Slot upCall;
    Slot downCall;
    Slot upCallLamp;
    Slot downCallLamp;
    Slot doorMotor;
    Slot doorFullyOpen;
    Slot cabinButton;
    Slot cabinButtonLamp;
};

// Index 0 is floor 1.
inline constexpr std::array<FloorSlots, floorCount> floorSlots{{
    {floor1UpLight, floor1DownLight, floor1CabinHere, floor1DoorNotClosed, floor1UpCall, floor1DownCall,
     floor1UpCallLamp, floor1DownCallLamp, floor1DoorMotor, floor1DoorFullyOpen, cabinButton1,
     cabinButton1Lamp},
    {floor2UpLight, floor2DownLight, floor2CabinHere, floor2DoorNotClosed, floor2UpCall, floor2DownCall,
     floor2UpCallLamp, floor2DownCallLamp, floor2DoorMotor, floor2DoorFullyOpen, cabinButton2,
     cabinButton2Lamp},
    {floor3UpLight, floor3DownLight, floor3CabinHere, floor3DoorNotClosed, floor3UpCall, floor3DownCall,
     floor3UpCallLamp, floor3DownCallLamp, floor3DoorMotor, floor3DoorFullyOpen, cabinButton3,
     cabinButton3Lamp},
}};

// The floors' slot blocks must stay nine apart: the learner's libraries compute them so.
static_assert(floor2UpLight - floor1UpLight == 9 && floor3DoorMotor == 9 * 2 + floor1DoorMotor);

}  // namespace corvane::elevator
