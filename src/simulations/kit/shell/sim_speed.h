#pragma once

#include <QString>
#include <array>

namespace corvane {

// The speed factors the menu bar's slider snaps to, slowest first.
inline constexpr std::array<double, 11> simSpeeds{0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0, 10.0};
// Index of 1.0, the speed every window starts at.
inline constexpr int normalSpeedIndex = 3;

// "1×", "10×", "0.25×", "1.5×": whole speeds without decimals, others in their shortest form.
QString speedLabel(double speed);

}  // namespace corvane
