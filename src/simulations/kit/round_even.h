#pragma once

#include <cmath>
#include <cstdint>

namespace corvane {

// Nearest integer, exact halves to the even neighbour (2.5 → 2, 3.5 → 4, −2.5 → −2).
// The car's placement and every lidar probe round this way (std::lround would move
// exact halves away from zero and shift those probes by a cell).
// x must be finite and within the 64-bit range.
inline std::int64_t roundEven(double x) {
    const double floor = std::floor(x);
    const double fraction = x - floor;  // exact for every finite double
    const auto whole = static_cast<std::int64_t>(floor);
    if (fraction > 0.5) return whole + 1;
    if (fraction < 0.5) return whole;
    return whole % 2 == 0 ? whole : whole + 1;
}

}  // namespace corvane
