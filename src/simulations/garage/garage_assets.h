#pragma once

#include <array>

namespace corvane {

// The garage's pictures, named once: the registry loads them in this order and the scene
// cuts its layers from them.
struct GarageAssets {
    static constexpr const char* background = "assets/images/garage/garajArka.png";
    static constexpr const char* light = "assets/images/garage/garajIsik.png";
    static constexpr const char* door = "assets/images/garage/garajKapi.png";
    static constexpr const char* lintel = "assets/images/garage/garajtac.png";
    static constexpr const char* shade = "assets/images/garage/garajgolge.png";

    static constexpr std::array<const char*, 5> loadingOrder{background, light, door, lintel, shade};
};

}  // namespace corvane
