#include "simulations/garage/garage_scene.h"

#include <QColor>

namespace corvane {
namespace {

ImageLayer image(const char* asset, std::optional<QRectF> source = std::nullopt, QPointF offset = {}) {
    return ImageLayer{QString::fromLatin1(asset), source, offset};
}

}  // namespace

SceneLayers GarageScene::layers(const GarageModel& model) {
    // The lamp slot is read once, so light and shade always agree even if the learner's
    // program writes it while the list is being built.
    const bool lampOn = model.lampOn();

    SceneLayers layers;
    layers.reserve(6);
    layers.push_back(image(background));
    if (lampOn) layers.push_back(image(light, lightRect));
    layers.push_back(image(door, doorRect, QPointF(0, static_cast<double>(model.doorOffset()))));
    // Over the door, so a rising door passes behind the lintel.
    layers.push_back(image(lintel, lintelRect));
    if (!lampOn) layers.push_back(image(shade, shadeRect));
    if (model.warningOn()) {
        const Rgba8 c = model.warningColor();
        layers.push_back(RectLayer{warningRect, QColor(c.red, c.green, c.blue, c.alpha), warningStroke, false});
    }
    return layers;
}

}  // namespace corvane
