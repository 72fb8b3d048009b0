#pragma once

#include <QRectF>

#include "simulations/garage/garage_assets.h"
#include "simulations/garage/garage_model.h"
#include "simulations/kit/scene/scene_layer.h"

namespace corvane {

// The garage's picture as layers, bottom to top: background, lamp light, door, lintel,
// ceiling shade, warning light. Built afresh at every paint from the slots as they are then.
class GarageScene : public GarageAssets {
public:
    // Image space (2709 × 1684 pictures).
    static constexpr QRectF lightRect{QPointF(654, 516), QPointF(1962, 1455)};
    static constexpr QRectF doorRect{QPointF(664, 513), QPointF(1973, 1682)};
    static constexpr QRectF lintelRect{QPointF(489, 0), QPointF(2172, 537)};
    static constexpr QRectF shadeRect{QPointF(727, 29), QPointF(1898, 273)};
    // Logical space (1019 × 633): the strip just above the keypad.
    static constexpr QRectF warningRect{QPointF(96, 347), QPointF(167, 355)};
    static constexpr double warningStroke = 6;

    static SceneLayers layers(const GarageModel& model);
};

}  // namespace corvane
