#pragma once

#include <QRectF>
#include <array>

#include "simulations/elevator/elevator_assets.h"
#include "simulations/elevator/elevator_model.h"
#include "simulations/kit/scene/scene_layer.h"

namespace corvane {

// The building as layers, bottom to top: the shaft wall, the cabin, the landing doors, the
// building front with its openings, then the lamps over the doors (door open, cabin here,
// direction arrows). Built afresh at every paint from the model and the slots as they are then.
class ElevatorScene : public ElevatorAssets {
public:
    // What each floor cuts from the pictures; index 0 is floor 1. Rectangles in image space
    // (1765 × 3875 pictures).
    struct Floor {
        const char* leftDoor;
        const char* rightDoor;
        const char* doorIndicator;
        const char* floorIndicator;
        QRectF door;
        // The door indicator and the floor indicator light the same little window.
        QRectF indicator;
        QRectF directionLights;
    };
    static constexpr std::array<Floor, elevator::floorCount> floors{{
        {leftDoors[0], rightDoors[0], doorIndicators[0], floorIndicators[0],
         QRectF(QPointF(260, 2810), QPointF(716, 3625)), QRectF(QPointF(613, 2685), QPointF(736, 2734)),
         QRectF(QPointF(404, 2659), QPointF(552, 2754))},
        {leftDoors[1], rightDoors[1], doorIndicators[1], floorIndicators[1],
         QRectF(QPointF(260, 1520), QPointF(716, 2335)), QRectF(QPointF(613, 1395), QPointF(736, 1444)),
         QRectF(QPointF(404, 1370), QPointF(552, 1465))},
        {leftDoors[2], rightDoors[2], doorIndicators[2], floorIndicators[2],
         QRectF(QPointF(260, 230), QPointF(716, 1045)), QRectF(QPointF(613, 100), QPointF(736, 149)),
         QRectF(QPointF(404, 76), QPointF(552, 171))},
    }};
    // The cabin is cut at the floor-3 door and lowered by the model's cabin offset.
    static constexpr QRectF cabinRect = floors[2].door;

    static SceneLayers layers(const ElevatorModel& model);
};

}  // namespace corvane
