#pragma once

// The garage block's slot numbers: the contract with the learner's program, whose C header
// and Python module carry the same names.
namespace corvane::garage {

enum Slot : int {
    key0 = 0,               // simulation: keypad key "0" held, 1 or 0; keys "1" to "9" follow
    key1 = 1,
    key2 = 2,
    key3 = 3,
    key4 = 4,
    key5 = 5,
    key6 = 6,
    key7 = 7,
    key8 = 8,
    key9 = 9,
    keyHash = 10,           // simulation: keypad key "#" held, 1 or 0
    keyX = 11,              // simulation: keypad key "X" held, 1 or 0
    doorMotor = 12,         // learner and panel: DoorCommand
    lamp = 13,              // learner and panel: ceiling lamp, 1 on
    warningRed = 14,        // learner: warning light colour, 0-255, clamped
    warningGreen = 15,
    warningBlue = 16,
    warningSwitch = 17,     // learner: warning light, 1 on
    doorClosedPercent = 18, // simulation: 100 closed ... 0 fully open
};

// Values of the door motor slot; anything else leaves the door where it is.
enum class DoorCommand : int { stop = 0, open = 1, close = 2 };

// The slot of keypad digit 0-9.
constexpr Slot keySlot(int digit) { return static_cast<Slot>(key0 + digit); }

}  // namespace corvane::garage
