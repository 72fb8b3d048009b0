#pragma once

#include <QPointF>
#include <QRectF>

#include "simulations/kit/scene/scene_layer.h"
#include "simulations/self_driving/self_driving_assets.h"
#include "simulations/self_driving/self_driving_model.h"

namespace corvane {

// The track seen from above as layers, bottom to top: the ground with the track surface, the
// track's lines, the car turned to its heading, and the lidar rays that hit a line, in red.
// Built afresh at every paint from the model as it is then.
class SelfDrivingScene : public SelfDrivingAssets {
public:
    // Image space (1793 × 2123 pictures): the car, nose up, at its start.
    static constexpr QRectF carRect{QPointF(1195, 1300), QPointF(1399, 1509)};
    // carRect's top-left corner in logical units (681 × 807). The car layer is offset by
    // the model's corner minus this, so the picture's corner lands on (carLeft, carTop).
    static constexpr QPointF carAreaLogical{453.8733965421082, 494.1592086669807};
    static constexpr QRgb rayColor = 0xFFFF0000;
    static constexpr double rayWidth = 1;

    static SceneLayers layers(const SelfDrivingModel& model);
};

}  // namespace corvane
