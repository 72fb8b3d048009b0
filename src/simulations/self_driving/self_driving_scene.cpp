#include "simulations/self_driving/self_driving_scene.h"

#include <QColor>

namespace corvane {
namespace {

QPointF point(std::int64_t x, std::int64_t y) { return {static_cast<double>(x), static_cast<double>(y)}; }

// A full-size picture drawn whole over the scene.
ImageLayer whole(const char* asset) { return ImageLayer{QString::fromLatin1(asset), std::nullopt, QPointF()}; }

}  // namespace

SceneLayers SelfDrivingScene::layers(const SelfDrivingModel& model) {
    const std::vector<LidarLine>& rays = model.lidarLines();
    SceneLayers layers;
    layers.reserve(3 + rays.size());
    layers.push_back(whole(ground));
    layers.push_back(whole(lines));

    ImageLayer body{QString::fromLatin1(car), carRect, point(model.carLeft(), model.carTop()) - carAreaLogical};
    // A growing heading turns the car counter-clockwise; the painter's positive angle is
    // clockwise on screen.
    body.rotation = -model.heading();
    layers.push_back(std::move(body));

    const QColor red = QColor::fromRgba(rayColor);
    for (const LidarLine& ray : rays)
        layers.push_back(LineLayer{point(ray.startX, ray.startY), point(ray.endX, ray.endY), red, rayWidth});
    return layers;
}

}  // namespace corvane
