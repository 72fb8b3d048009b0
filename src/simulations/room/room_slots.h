#pragma once

// The room's block as a learner's program sees it. These numbers are a contract with
// programs already written against the room: never renumber them.
namespace corvane::room {

// Air conditioner, written by the learner's program: on only while it holds exactly 1.
inline constexpr int airConditionerSlot = 0;
// Ceiling lamp, written by the learner's program: on only while it holds exactly 1.
inline constexpr int lampSlot = 1;
// Room temperature in whole degrees Celsius (12..45), written by the room every step.
inline constexpr int temperatureSlot = 2;
// Daylight level in whole lux (20..1000), written by the room every step.
inline constexpr int daylightSlot = 3;
// Curtain motor command, written by the learner's program; the room sets it back to
// curtainStop when the curtain reaches the end it was sent to.
inline constexpr int curtainMotorSlot = 4;

// The value that switches the air conditioner or the lamp on.
inline constexpr int switchOn = 1;

// Values of curtainMotorSlot; any other value leaves the curtain where it is.
inline constexpr int curtainStop = 0;
inline constexpr int curtainUp = 1;
inline constexpr int curtainDown = 2;

}  // namespace corvane::room
