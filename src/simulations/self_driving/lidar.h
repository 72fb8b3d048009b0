#pragma once

#include <cstdint>
#include <vector>

#include "core/shared_memory/shared_memory.h"
#include "simulations/kit/image_mask.h"

namespace corvane {

// A lidar ray to draw: from the car's whole-unit centre to the cell the ray hit.
struct LidarLine {
    std::int64_t startX = 0;
    std::int64_t startY = 0;
    std::int64_t endX = 0;
    std::int64_t endY = 0;
    friend bool operator==(const LidarLine&, const LidarLine&) = default;
};

// The car's lidar over the track mask: 181 rays, 2 degrees apart, each probing up to 100
// cells for the first set one, and the collision guard that stops the car when a line is
// too close in the direction it is driving.
class Lidar {
public:
    static constexpr int maskWidth = 681;
    static constexpr int maskHeight = 807;
    // Rays are i = 0, 2, …, 360 degrees counter-clockwise from the car's right.
    static constexpr int lastRayDegrees = 360;
    // Every ray this many degrees apart (0, 14, 28, …) is drawn.
    static constexpr int drawnRayDegrees = 7;
    // Driving exactly forward: a hit closer than 25 in the rays 66..115 (ahead, ±24°).
    static constexpr int guardAheadDistance = 25;
    static constexpr int guardAheadFirstRay = 66;
    static constexpr int guardAheadLastRay = 115;
    // Driving exactly backward: a hit closer than 23 in the rays 238..298 (behind).
    static constexpr int guardBehindDistance = 23;
    static constexpr int guardBehindFirstRay = 238;
    static constexpr int guardBehindLastRay = 298;

    // Throws std::invalid_argument unless the mask is 681 × 807: the probes index the
    // mask's bytes directly.
    explicit Lidar(ImageMask mask);

    const ImageMask& mask() const { return m_mask; }

    // Scans from the car's whole-unit centre at the given heading (degrees, within
    // ±360): writes the 181 distance slots, replaces `lines` with the rays to draw and,
    // for a drive of exactly 1 or −1, lets the guard stop the car.
    void scan(SharedMemory& memory, std::int64_t pivotX, std::int64_t pivotY, double heading,
              std::int32_t drive, std::vector<LidarLine>& lines) const;

private:
    ImageMask m_mask;
};

}  // namespace corvane
