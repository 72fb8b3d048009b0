#pragma once

#include <QRectF>
#include <array>

#include "simulations/elevator/elevator_model.h"
#include "simulations/kit/scene/scene_layer.h"

namespace corvane {

// The building as layers, bottom to top: the shaft wall, the cabin, the landing doors, the
// building front with its openings, then the lamps over the doors (door open, cabin here,
// direction arrows). Built afresh at every paint from the model and the slots as they are then.
class ElevatorScene {
public:
    static constexpr const char* wall = "assets/images/elevator/duvarv4.png";
    static constexpr const char* cabin = "assets/images/elevator/kabinv4.png";
    static constexpr const char* building = "assets/images/elevator/binav4.png";
    static constexpr const char* upArrow = "assets/images/elevator/uplights.png";
    static constexpr const char* downArrow = "assets/images/elevator/downlight.png";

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
        {"assets/images/elevator/kapi1sol.png", "assets/images/elevator/kapi1sag.png",
         "assets/images/elevator/1kapislight.png", "assets/images/elevator/1katslight.png",
         QRectF(QPointF(260, 2810), QPointF(716, 3625)), QRectF(QPointF(613, 2685), QPointF(736, 2734)),
         QRectF(QPointF(404, 2659), QPointF(552, 2754))},
        {"assets/images/elevator/kapi2sol.png", "assets/images/elevator/kapi2sag.png",
         "assets/images/elevator/2kapislight.png", "assets/images/elevator/2katslight.png",
         QRectF(QPointF(260, 1520), QPointF(716, 2335)), QRectF(QPointF(613, 1395), QPointF(736, 1444)),
         QRectF(QPointF(404, 1370), QPointF(552, 1465))},
        {"assets/images/elevator/kapi3sol.png", "assets/images/elevator/kapi3sag.png",
         "assets/images/elevator/3kapislight.png", "assets/images/elevator/3katslight.png",
         QRectF(QPointF(260, 230), QPointF(716, 1045)), QRectF(QPointF(613, 100), QPointF(736, 149)),
         QRectF(QPointF(404, 76), QPointF(552, 171))},
    }};
    // The cabin is cut at the floor-3 door and lowered by the model's cabin offset.
    static constexpr QRectF cabinRect = floors[2].door;

    static SceneLayers layers(const ElevatorModel& model);
};

}  // namespace corvane
