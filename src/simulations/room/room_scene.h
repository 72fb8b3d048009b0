#pragma once

#include <QPointF>
#include <QRectF>
#include <cstdint>

#include "simulations/kit/scene/scene_layer.h"
#include "simulations/room/room_assets.h"
#include "simulations/room/room_model.h"

namespace corvane {

// The room as layers, bottom to top: the sky drifting past the window, the room, the air
// conditioner's stream, the curtain, the curtain rail's cover, the lamp's light, and the
// thermostat's and the light sensor's readings.
class RoomScene : public RoomAssets {
public:
    // Image space (3221 × 2082 pictures).
    static constexpr QRectF cloudsRect{QPointF(1, 302), QPointF(3222, 1174)};
    // From the air conditioner's status light down: the light is lit only with the stream.
    static constexpr QRectF airStreamRect{QPointF(30, 226), QPointF(1180, 779)};
    static constexpr QRectF curtainRect{QPointF(2050, 220), QPointF(2991, 1187)};
    static constexpr QRectF railCoverRect{QPointF(2021, 0), QPointF(3012, 246)};
    static constexpr QRectF lampLightRect{QPointF(366, 265), QPointF(2752, 1884)};
    // Logical space (1000 × 646): the thermostat's and the light sensor's displays.
    static constexpr QPointF temperatureCentre{102, 306.5};
    static constexpr double temperatureFontSize = 13;
    static constexpr QPointF luxCentre{592, 52.5};
    static constexpr double luxFontSize = 12;

    // How far right the sky has drifted at a daylight level: lux ÷ 1.65, rounded up.
    static std::int64_t cloudsOffset(std::int64_t lux);

    static SceneLayers layers(const RoomModel& model);
};

}  // namespace corvane
