#pragma once

#include <array>

namespace corvane {

// The track's pictures, named once: the registry loads them in this order, the scene cuts
// its layers from them and the model's mask is decoded from the lines.
struct SelfDrivingAssets {
    static constexpr const char* ground = "assets/images/self_driving/yolGnl.png";
    static constexpr const char* lines = "assets/images/self_driving/yolCzg.png";
    static constexpr const char* car = "assets/images/self_driving/yolArb.png";

    static constexpr std::array<const char*, 3> loadingOrder{ground, lines, car};
    static constexpr const char* trackMask = lines;
};

}  // namespace corvane
