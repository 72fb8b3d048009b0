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

void LayeredPainter::paint(QPainter& painter, QSizeF viewSize) const { paint(painter, viewSize, m_layers()); }

void LayeredPainter::paint(QPainter& painter, QSizeF viewSize, const SceneLayers& layers) const {
    painter.save();
    const QTransform view = painter.transform();
    painter.setClipRect(QRectF(QPointF(0, 0), viewSize), Qt::IntersectClip);
    painter.scale(viewSize.width() / m_logicalSize.width(), viewSize.height() / m_logicalSize.height());
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    for (const SceneLayer& layer : layers) {
        std::visit(Overloaded{
                       [&](const ImageLayer& l) { paintImage(painter, l, view, viewSize); },
                       [&](const RectLayer& l) { paintRect(painter, l); },
                       [&](const TextLayer& l) { paintText(painter, l); },
                       [&](const LineLayer& l) { paintLine(painter, l); },
                   },
                   layer);
    }
    painter.restore();
}

void LayeredPainter::paintImage(QPainter& painter, const ImageLayer& layer, const QTransform& view,
                                QSizeF viewSize) const {
    const QImage* image = m_images ? m_images->find(layer.asset) : nullptr;
    if (image == nullptr) return;
    if (blitImage(painter, layer, *image, view, viewSize)) return;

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

const QImage& LayeredPainter::scaledPicture(const QString& asset, const QImage& decoded, QSize size,
                                            double ratio) const {
    ScaledPicture& picture = m_scaled[asset];
    if (picture.size != size || picture.ratio != ratio) {
        picture.size = size;
        picture.ratio = ratio;
        picture.image = decoded.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // One of its pixels is one pixel of the device.
        picture.image.setDevicePixelRatio(ratio);
    }
    return picture.image;
}

bool LayeredPainter::blitImage(QPainter& painter, const ImageLayer& layer, const QImage& decoded,
                               const QTransform& view, QSizeF viewSize) const {
    if (layer.rotation != 0.0 || view.type() > QTransform::TxTranslate) return false;
    const double ratio = painter.device()->devicePixelRatioF();
    const QSizeF imageSize = m_images->imageSize();
    // Device pixels per image pixel, and per logical unit.
    const double fx = viewSize.width() * ratio / imageSize.width();
    const double fy = viewSize.height() * ratio / imageSize.height();
    const double lx = viewSize.width() * ratio / m_logicalSize.width();
    const double ly = viewSize.height() * ratio / m_logicalSize.height();
    const QSize scaledSize(static_cast<int>(std::lround(imageSize.width() * fx)),
                           static_cast<int>(std::lround(imageSize.height() * fy)));
    if (scaledSize.isEmpty()) return true;
    const QImage& scaled = scaledPicture(layer.asset, decoded, scaledSize, ratio);

    // Whole device pixels throughout, so a cut-out lands exactly on the pixels it was cut
    // from, and the copy needs no filtering.
    const QRectF source = layer.source.value_or(QRectF(QPointF(0, 0), imageSize));
    const auto whole = [](double v) { return static_cast<int>(std::lround(v)); };
    const QRect cut(QPoint(whole(source.left() * fx), whole(source.top() * fy)),
                    QPoint(whole(source.right() * fx) - 1, whole(source.bottom() * fy) - 1));
    const QPointF origin = view.map(QPointF(0, 0)) * ratio;
    const QPoint at(whole(origin.x()) + whole(source.left() * fx + layer.offset.x() * lx),
                    whole(origin.y()) + whole(source.top() * fy + layer.offset.y() * ly));

    painter.save();
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * layer.opacity);
    painter.drawImage(QPointF(at) / ratio, scaled, cut);
    painter.restore();
    return true;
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
