#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "simulations/kit/image_mask.h"
#include "simulations/kit/round_even.h"
#include "simulations/self_driving/degrees.h"
#include "simulations/self_driving/lidar.h"

namespace corvane {

// Readable failures: gtest finds this through the type's namespace.
inline void PrintTo(const LidarLine& line, std::ostream* out) {
    *out << "(" << line.startX << "," << line.startY << ")->(" << line.endX << "," << line.endY << ")";
}

}  // namespace corvane

namespace corvane::testing {

// What one scan must produce, computed the plain way: every probe from its own sine and
// cosine, every cell through the mask's bounds-checked lookup. The lidar's tables and
// unchecked probes must give exactly this.
struct ReferenceScan {
    std::array<int, 181> distances{};
    std::vector<LidarLine> lines;
    bool guardStopped = false;
};

inline ReferenceScan referenceScan(const ImageMask& mask, std::int64_t pivotX, std::int64_t pivotY,
                                   double heading, std::int32_t drive) {
    ReferenceScan scan;
    const std::int64_t b = roundEven(heading);
    for (int i = 0; i <= 360; i += 2) {
        const double theta = static_cast<double>(b + i);
        int distance = 0;
        for (int j = 1; j <= 100; ++j) {
            const std::int64_t x = pivotX + roundEven(j * std::cos(radians(theta)));
            const std::int64_t y = pivotY - roundEven(j * std::sin(radians(theta)));
            if (x < 0 || y < 0 || x >= 681 || y >= 807 || !mask.at(static_cast<int>(x), static_cast<int>(y)))
                continue;
            if ((j < 25 && i >= 66 && i <= 115 && drive == 1) || (j < 23 && i >= 238 && i <= 298 && drive == -1))
                scan.guardStopped = true;
            if (i % 7 == 0) scan.lines.push_back({pivotX, pivotY, x, y});
            distance = j;
            break;
        }
        scan.distances[static_cast<std::size_t>(i / 2)] = distance;
    }
    return scan;
}

}  // namespace corvane::testing
