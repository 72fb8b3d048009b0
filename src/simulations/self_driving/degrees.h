#pragma once

#include <numbers>

namespace corvane {

// Every angle of the car is kept in degrees and converted here, once per use, always by
// the same product, so the model and anything that re-traces a lidar ray get the very
// same sines and cosines.
inline double radians(double degrees) { return degrees * (std::numbers::pi / 180.0); }

}  // namespace corvane
