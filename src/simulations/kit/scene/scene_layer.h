#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace corvane {

// An image cut from one of the scene's full-size pictures. `source` is in image space,
// `offset` in logical space.
struct ImageLayer {
    QString asset;
    std::optional<QRectF> source;
    QPointF offset;
    double opacity = 1.0;
    // Degrees, clockwise on screen, about the destination's centre.
    double rotation = 0.0;

    bool operator==(const ImageLayer&) const = default;
};

// A rectangle outline in logical space.
struct RectLayer {
    QRectF rect;
    QColor color;
    double strokeWidth = 1.0;
    bool filled = false;

    bool operator==(const RectLayer&) const = default;
};

// One line of bold text centred on `position` (logical space).
struct TextLayer {
    QString text;
    QPointF position;
    bool bold = true;
    double size = 12.0;
    QColor color{0xFF1B1B1B};
    bool centred = true;

    bool operator==(const TextLayer&) const = default;
};

struct LineLayer {
    QPointF from;
    QPointF to;
    QColor color;
    double width = 1.0;

    bool operator==(const LineLayer&) const = default;
};

using SceneLayer = std::variant<ImageLayer, RectLayer, TextLayer, LineLayer>;
// Two equal lists paint the same pixels: the view repaints only when the list changed.
using SceneLayers = std::vector<SceneLayer>;

}  // namespace corvane
