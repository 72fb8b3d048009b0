#include "simulations/elevator/elevator_scene.h"

namespace corvane {
namespace {

ImageLayer image(const char* asset, std::optional<QRectF> source = std::nullopt, QPointF offset = {}) {
    return ImageLayer{QString::fromLatin1(asset), source, offset};
}

// Floors from the top down, the order the building is drawn in.
constexpr std::array<int, elevator::floorCount> topDown{2, 1, 0};

}  // namespace

SceneLayers ElevatorScene::layers(const ElevatorModel& model) {
    const auto& doorOffsets = model.doorOffsets();
    const SharedMemory& memory = model.memory();

    SceneLayers layers;
    // Wall, cabin, six door halves, front, and at most three door, one floor and six arrow lamps.
    layers.reserve(19);
    layers.push_back(image(wall));
    layers.push_back(image(cabin, cabinRect, QPointF(0, static_cast<double>(model.cabinOffset()))));
    for (int f : topDown) {
        // Opening moves the halves apart: the left one left, the right one right.
        const double d = static_cast<double>(doorOffsets[f]);
        layers.push_back(image(floors[f].leftDoor, floors[f].door, QPointF(d, 0)));
        layers.push_back(image(floors[f].rightDoor, floors[f].door, QPointF(-d, 0)));
    }
    // Over the doors, so opening halves slide behind the wall beside the opening.
    layers.push_back(image(building));
    for (int f : topDown)
        if (doorOffsets[f] < 0) layers.push_back(image(floors[f].doorIndicator, floors[f].indicator));
    const int current = model.currentFloor();
    for (int f : topDown)
        if (current == f + 1) layers.push_back(image(floors[f].floorIndicator, floors[f].indicator));
    for (int f : topDown) {
        const elevator::FloorSlots& slots = elevator::floorSlots[f];
        if (memory.read(slots.upLight) == 1) layers.push_back(image(upArrow, floors[f].directionLights));
        if (memory.read(slots.downLight) == 1) layers.push_back(image(downArrow, floors[f].directionLights));
    }
    return layers;
}

}  // namespace corvane
