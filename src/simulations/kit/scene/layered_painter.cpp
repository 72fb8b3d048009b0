#include "simulations/kit/scene/layered_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace corvane {
namespace {

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

QRectF scaledEdges(const QRectF& rect, double factor) {
    return QRectF(QPointF(rect.left() * factor, rect.top() * factor),
                  QPointF(rect.right() * factor, rect.bottom() * factor));
}

}  // namespace

LayeredPainter::LayeredPainter(LayersFunction layers, std::shared_ptr<const SceneImages> images,
                               QSizeF logicalSize)
    : m_layers(std::move(layers)), m_images(std::move(images)), m_logicalSize(logicalSize) {}

void LayeredPainter::paint(QPainter& painter, QSizeF viewSize) const {
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), viewSize), Qt::IntersectClip);
    painter.scale(viewSize.width() / m_logicalSize.width(), viewSize.height() / m_logicalSize.height());
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    const SceneLayers layers = m_layers();
    for (const SceneLayer& layer : layers) {
        std::visit(Overloaded{
                       [&](const ImageLayer& l) { paintImage(painter, l); },
                       [&](const RectLayer& l) { paintRect(painter, l); },
                       [&](const TextLayer& l) { paintText(painter, l); },
                       [&](const LineLayer& l) { paintLine(painter, l); },
                   },
                   layer);
    }
    painter.restore();
}

void LayeredPainter::paintImage(QPainter& painter, const ImageLayer& layer) const {
    const QImage* image = m_images ? m_images->find(layer.asset) : nullptr;
    if (image == nullptr) return;

    const QSizeF imageSize = m_images->imageSize();
    const QRectF source = layer.source.value_or(QRectF(QPointF(0, 0), imageSize));
    const double sx = m_logicalSize.width() / imageSize.width();
    const double sy = m_logicalSize.height() / imageSize.height();
    const QRectF destination(source.left() * sx + layer.offset.x(), source.top() * sy + layer.offset.y(),
                             source.width() * sx, source.height() * sy);
    const QRectF decodedSource = scaledEdges(source, m_images->decodedScale(*image));

    const bool rotated = layer.rotation != 0.0;
    painter.save();
    if (rotated) {
        const QPointF centre = destination.center();
        painter.translate(centre);
        painter.rotate(layer.rotation);  // degrees; clockwise on screen as y grows downwards
        painter.translate(-centre);
    }
    painter.setOpacity(painter.opacity() * layer.opacity);
    painter.drawImage(destination, *image, decodedSource);
    painter.restore();
}

void LayeredPainter::paintRect(QPainter& painter, const RectLayer& layer) {
    QPen pen(layer.color, layer.strokeWidth);
    pen.setJoinStyle(Qt::MiterJoin);  // square corners on the outline
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(layer.rect);
}

QRectF LayeredPainter::textBox(QPointF position, QSizeF textSize) {
    return QRectF(position - QPointF(textSize.width() / 2, textSize.height() / 2), textSize);
}

QFont LayeredPainter::textFont(const TextLayer& layer) {
    QFont font;
    font.setBold(true);
    // Pixel sizes are whole numbers; a fractional size is reached by scaling (paintText).
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(layer.size))));
    return font;
}

void LayeredPainter::paintText(QPainter& painter, const TextLayer& layer) {
    const QFont font = textFont(layer);
    const double fraction = layer.size / font.pixelSize();
    painter.save();
    painter.translate(layer.position);
    painter.scale(fraction, fraction);
    painter.setFont(font);
    painter.setPen(layer.color);
    const QFontMetricsF metrics(font, painter.device());
    const QSizeF size(metrics.horizontalAdvance(layer.text), metrics.height());
    painter.drawText(textBox(QPointF(0, 0), size), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, layer.text);
    painter.restore();
}

void LayeredPainter::paintLine(QPainter& painter, const LineLayer& layer) {
    QPen pen(layer.color, layer.width);
    pen.setCapStyle(Qt::FlatCap);  // the line ends exactly at its two points
    painter.setPen(pen);
    painter.drawLine(layer.from, layer.to);
}

}  // namespace corvane
