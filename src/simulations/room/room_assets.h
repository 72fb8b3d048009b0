#pragma once

#include <array>

namespace corvane {

// The room's pictures, named once: the registry loads them in this order and the scene
// cuts its layers from them.
struct RoomAssets {
    static constexpr const char* clouds = "assets/images/room/bulut.png";
    static constexpr const char* room = "assets/images/room/odabosV2.png";
    static constexpr const char* airStream = "assets/images/room/ruzgar.png";
    static constexpr const char* curtain = "assets/images/room/perde.png";
    static constexpr const char* railCover = "assets/images/room/perdetac.png";
    static constexpr const char* lampLight = "assets/images/room/isik.png";

    static constexpr std::array<const char*, 6> loadingOrder{clouds, room, airStream, curtain, railCover, lampLight};
};

}  // namespace corvane
