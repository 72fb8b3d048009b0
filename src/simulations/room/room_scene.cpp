#include "simulations/room/room_scene.h"

#include "core/l10n/app_localizations.h"

namespace corvane {
namespace {

ImageLayer image(const char* asset, std::optional<QRectF> source = std::nullopt, QPointF offset = {}) {
    return ImageLayer{QString::fromLatin1(asset), source, offset};
}

TextLayer text(QString line, QPointF centre, double size) {
    TextLayer layer;
    layer.text = std::move(line);
    layer.position = centre;
    layer.size = size;
    return layer;
}

}  // namespace

std::int64_t RoomScene::cloudsOffset(std::int64_t lux) {
    // ⌈lux ÷ 1.65⌉ = ⌈20·lux ÷ 33⌉, worked in integers so no rounding of 1.65 can tip a
    // whole quotient (33 lux, 66 lux, ...) up by one.
    const std::int64_t scaled = lux * 20;
    return scaled / 33 + (scaled % 33 > 0 ? 1 : 0);
}

SceneLayers RoomScene::layers(const RoomModel& model) {
    const AppLocalizations& t = AppLocalizations::current();
    SceneLayers layers;
    layers.reserve(8);
    layers.push_back(image(clouds, cloudsRect, QPointF(static_cast<double>(cloudsOffset(model.lux())), 0)));
    layers.push_back(image(room));
    if (model.acOn()) layers.push_back(image(airStream, airStreamRect));
    layers.push_back(image(curtain, curtainRect, QPointF(0, static_cast<double>(model.curtainOffset()))));
    // Over the curtain, so a rising curtain winds away behind it.
    layers.push_back(image(railCover, railCoverRect));
    if (model.lampOn()) layers.push_back(image(lampLight, lampLightRect));
    layers.push_back(text(QString::number(model.temperature()) + t.roomTemperatureUnit, temperatureCentre,
                          temperatureFontSize));
    layers.push_back(text(QString::number(model.lux()) + t.roomLuxUnit, luxCentre, luxFontSize));
    return layers;
}

}  // namespace corvane
