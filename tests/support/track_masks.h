#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "simulations/kit/image_mask.h"

// Track masks drawn in code for the car's tests and benchmarks, so no picture is needed.
namespace corvane::testing {

inline constexpr int trackWidth = 681;
inline constexpr int trackHeight = 807;

inline ImageMask emptyTrack() { return ImageMask(trackWidth, trackHeight); }

// A straight, one-cell-wide line between two cells, inclusive (horizontal, vertical or
// sloped: every cell the line passes is set).
inline void drawLine(ImageMask& mask, int x0, int y0, int x1, int y1) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int n = 0; n <= steps; ++n) {
        const double t = steps == 0 ? 0.0 : static_cast<double>(n) / steps;
        mask.set(static_cast<int>(std::lround(x0 + t * (x1 - x0))),
                 static_cast<int>(std::lround(y0 + t * (y1 - y0))));
    }
}

// The outline of a rectangle with quarter-circle corners, `thickness` cells wide inwards,
// like a boundary line painted on a track.
inline void drawRoundedRect(ImageMask& mask, int left, int top, int right, int bottom, int radius,
                            int thickness) {
    for (int inset = 0; inset < thickness; ++inset) {
        const int l = left + inset, t = top + inset, r = right - inset, b = bottom - inset;
        const int rad = radius - inset;
        drawLine(mask, l + rad, t, r - rad, t);
        drawLine(mask, l + rad, b, r - rad, b);
        drawLine(mask, l, t + rad, l, b - rad);
        drawLine(mask, r, t + rad, r, b - rad);
        const struct {
            int cx, cy;
            double from;
        } corners[] = {{r - rad, t + rad, 0.0}, {l + rad, t + rad, 90.0}, {l + rad, b - rad, 180.0},
                       {r - rad, b - rad, 270.0}};
        for (const auto& corner : corners)
            for (int n = 0; n <= 8 * rad; ++n) {
                const double angle = (corner.from + 90.0 * n / (8.0 * rad)) * std::numbers::pi / 180.0;
                mask.set(static_cast<int>(std::lround(corner.cx + rad * std::cos(angle))),
                         static_cast<int>(std::lround(corner.cy - rad * std::sin(angle))));
            }
    }
}

// A closed circuit: two boundary lines 3 cells wide around a lane about 110 units wide,
// the car's start (492, 533, facing up) in its right-hand straight.
inline ImageMask circuitTrack() {
    ImageMask mask = emptyTrack();
    drawRoundedRect(mask, 90, 40, 549, 767, 150, 3);
    drawRoundedRect(mask, 203, 153, 436, 654, 37, 3);
    return mask;
}

}  // namespace corvane::testing
