#pragma once

// The car's block as a learner's program sees it. These numbers are a contract with
// programs already written against the car: never renumber them.
namespace corvane::self_driving {

// Lidar distances, one slot per ray: ray k is in slot lidarFirstSlot + k. Ray k points
// 2k degrees counter-clockwise from the car's right, so ray 0 looks right, ray 45 ahead,
// ray 90 left, ray 135 behind and ray 180 right again. Each holds the distance in whole
// units to the first line along the ray (1..lidarRange), or lidarNothingSeen.
inline constexpr int lidarFirstSlot = 0;
inline constexpr int lidarSlotCount = 181;
inline constexpr int lidarRange = 100;
inline constexpr int lidarNothingSeen = 0;

inline constexpr int lidarRightRay = 0;
inline constexpr int lidarAheadRay = 45;
inline constexpr int lidarLeftRay = 90;
inline constexpr int lidarBehindRay = 135;

// Drive, written by the learner's program: any positive value drives forward, any
// negative value backward, 0 stops. Only exactly driveForward or driveBackward is
// stopped by the collision guard, which writes driveStop here.
inline constexpr int driveSlot = 181;
inline constexpr int driveStop = 0;
inline constexpr int driveForward = 1;
inline constexpr int driveBackward = -1;

// Steering angle in degrees, written by the learner's program: positive turns left,
// negative right; values beyond the limits are taken as the limit.
inline constexpr int steeringSlot = 182;
inline constexpr int steeringMin = -60;
inline constexpr int steeringMax = 60;

// Collision stop, written by the car: 1 after the guard stopped it, 0 after every step
// in which it was driven.
inline constexpr int collisionSlot = 183;

}  // namespace corvane::self_driving
