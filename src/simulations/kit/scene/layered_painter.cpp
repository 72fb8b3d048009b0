#include "simulations/kit/scene/layered_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "simulations/kit/scene/alpha_box.h"
#include "simulations/kit/scene/box_scaler.h"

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

LayeredPainter::LayeredPainter(LayersFunction layers, std::shared_ptr<const SceneImages> images, QSizeF logicalSize)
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

QRectF LayeredPainter::destinationOf(const ImageLayer& layer) const {
    const QSizeF imageSize = m_images->imageSize();
    const QRectF source = layer.source.value_or(QRectF(QPointF(0, 0), imageSize));
    const double sx = m_logicalSize.width() / imageSize.width();
    const double sy = m_logicalSize.height() / imageSize.height();
    return QRectF(source.left() * sx + layer.offset.x(), source.top() * sy + layer.offset.y(), source.width() * sx,
                  source.height() * sy);
}

void LayeredPainter::paintImage(QPainter& painter, const ImageLayer& layer, const QTransform& view,
                                QSizeF viewSize) const {
    const ScenePicture* picture = m_images ? m_images->find(layer.asset) : nullptr;
    if (picture == nullptr || picture->pixels.isNull()) return;
    if (blitImage(painter, layer, *picture, view, viewSize)) return;

    const QRectF source = layer.source.value_or(QRectF(QPointF(0, 0), m_images->imageSize()));
    const QRectF destination = destinationOf(layer);
    const QRectF decodedSource = scaledEdges(source, m_images->decodedScale(*picture));
    // Only the kept part of the source can show; it goes where it would have gone in the whole.
    const QRectF kept = decodedSource & QRectF(picture->box());
    if (kept.isEmpty()) return;
    const double fx = destination.width() / decodedSource.width();
    const double fy = destination.height() / decodedSource.height();
    const QRectF target(destination.left() + (kept.left() - decodedSource.left()) * fx,
                        destination.top() + (kept.top() - decodedSource.top()) * fy, kept.width() * fx,
                        kept.height() * fy);

    painter.save();
    if (layer.rotation != 0.0) {
        const QPointF centre = destination.center();
        painter.translate(centre);
        painter.rotate(layer.rotation);  // degrees; clockwise on screen as y grows downwards
        painter.translate(-centre);
    }
    painter.setOpacity(painter.opacity() * layer.opacity);
    painter.drawImage(target, picture->pixels, kept.translated(-QPointF(picture->offset)));
    painter.restore();
}

const LayeredPainter::ScaledPicture& LayeredPainter::scaledPicture(const QString& asset, const ScenePicture& decoded,
                                                                   QSize size, double ratio) const {
    ScaledPicture& picture = m_scaled[asset];
    if (picture.size != size || picture.ratio != ratio) {
        picture.size = size;
        picture.ratio = ratio;
        if (!decoded.isWhole() && size.width() <= decoded.decodedSize.width() &&
            size.height() <= decoded.decodedSize.height()) {
            // A small object on a large canvas: only the pixels around it are read and written.
            ScaledBox box = scaleDown(decoded, size);
            picture.image = std::move(box.image);
            picture.offset = box.offset;
        } else {
            // A picture held whole (Qt's smooth scaling is the faster then), or one larger than
            // decoded (a very large window): the whole picture is scaled, then only the part
            // around the visible box is kept. A whole canvas made for it lives only for this
            // moment.
            const QImage whole = decoded.whole().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const double fx = double(size.width()) / decoded.decodedSize.width();
            const double fy = double(size.height()) / decoded.decodedSize.height();
            const QRect box = decoded.box();
            // The filter reaches a pixel beyond the box's edges.
            const QRect kept = QRect(QPoint(static_cast<int>(std::floor(box.left() * fx)) - 1,
                                            static_cast<int>(std::floor(box.top() * fy)) - 1),
                                     QPoint(static_cast<int>(std::ceil((box.right() + 1) * fx)),
                                            static_cast<int>(std::ceil((box.bottom() + 1) * fy)))) &
                               whole.rect();
            picture.offset = kept.topLeft();
            picture.image = kept == whole.rect() ? whole : whole.copy(kept);
        }
        // Outside the kept part the picture is transparent.
        const bool whole = picture.offset.isNull() && picture.image.size() == size;
        picture.seeThrough =
            whole ? alphaBox(picture.image, [](int alpha) { return alpha != 255; }) : QRect(QPoint(0, 0), size);
        // One of its pixels is one pixel of the device.
        picture.image.setDevicePixelRatio(ratio);
        // Painted from the copy until the view's size changes again.
        decoded.releaseResident();
    }
    return picture;
}

bool LayeredPainter::blitImage(QPainter& painter, const ImageLayer& layer, const ScenePicture& decoded,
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
    const ScaledPicture& scaled = scaledPicture(layer.asset, decoded, scaledSize, ratio);

    // Whole device pixels throughout, so a cut-out lands exactly on the pixels it was cut
    // from, and the copy needs no filtering.
    const QRectF source = layer.source.value_or(QRectF(QPointF(0, 0), imageSize));
    const auto whole = [](double v) { return static_cast<int>(std::lround(v)); };
    const QRect cut(QPoint(whole(source.left() * fx), whole(source.top() * fy)),
                    QPoint(whole(source.right() * fx) - 1, whole(source.bottom() * fy) - 1));
    // Outside the kept part the picture is transparent: nothing to copy there.
    const QRect visible = cut & QRect(scaled.offset, scaled.image.size());
    if (visible.isEmpty()) return true;
    const QPointF origin = view.map(QPointF(0, 0)) * ratio;
    const QPoint at(whole(origin.x()) + whole(source.left() * fx + layer.offset.x() * lx),
                    whole(origin.y()) + whole(source.top() * fy + layer.offset.y() * ly));

    painter.save();
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * layer.opacity);
    painter.drawImage(QPointF(at + visible.topLeft() - cut.topLeft()) / ratio, scaled.image,
                      visible.translated(-scaled.offset));
    painter.restore();
    return true;
}

QRectF LayeredPainter::bounds(const SceneLayer& layer) const {
    return std::visit(Overloaded{
                          [&](const ImageLayer& l) -> QRectF {
                              const ScenePicture* picture = m_images ? m_images->find(l.asset) : nullptr;
                              if (picture == nullptr || picture->pixels.isNull()) return {};
                              const QRectF destination = destinationOf(l);
                              // The kept box, in image space, within the source, in logical space.
                              const QRectF source = l.source.value_or(QRectF(QPointF(0, 0), m_images->imageSize()));
                              const QRectF kept =
                                  scaledEdges(QRectF(picture->box()), 1.0 / m_images->decodedScale(*picture)) & source;
                              if (kept.isEmpty()) return {};
                              const double fx = destination.width() / source.width();
                              const double fy = destination.height() / source.height();
                              const QRectF area(destination.left() + (kept.left() - source.left()) * fx,
                                                destination.top() + (kept.top() - source.top()) * fy, kept.width() * fx,
                                                kept.height() * fy);
                              if (l.rotation == 0.0) return area;
                              const QPointF centre = destination.center();
                              return QTransform()
                                  .translate(centre.x(), centre.y())
                                  .rotate(l.rotation)
                                  .translate(-centre.x(), -centre.y())
                                  .mapRect(area);
                          },
                          [](const RectLayer& l) -> QRectF {
                              const double half = l.strokeWidth / 2;
                              return l.rect.normalized().adjusted(-half, -half, half, half);
                          },
                          [](const TextLayer& l) -> QRectF {
                              const QFont font = textFont(l);
                              const double fraction = l.size / font.pixelSize();
                              const QFontMetricsF metrics(font);
                              const QSizeF size(metrics.horizontalAdvance(l.text) * fraction,
                                                metrics.height() * fraction);
                              // Glyphs may overhang their advance a little, and another screen's metrics differ.
                              return textBox(l.position, size).adjusted(-l.size, -l.size / 2, l.size, l.size / 2);
                          },
                          [](const LineLayer& l) -> QRectF {
                              const double half = l.width / 2;
                              return QRectF(l.from, l.to).normalized().adjusted(-half, -half, half, half);
                          },
                      },
                      layer);
}

std::optional<QRectF> LayeredPainter::seeThroughArea(const SceneLayer& layer) const {
    const auto* image = std::get_if<ImageLayer>(&layer);
    if (image == nullptr || image->rotation != 0.0 || image->opacity != 1.0 || !image->offset.isNull() ||
        (image->source && *image->source != QRectF(QPointF(0, 0), m_images->imageSize())))
        return std::nullopt;
    // Known once the picture was scaled for a paint, as the pixels painted from.
    const auto scaled = m_scaled.constFind(image->asset);
    if (scaled == m_scaled.cend() || scaled->image.isNull()) return std::nullopt;
    const double fx = m_logicalSize.width() / scaled->size.width();
    const double fy = m_logicalSize.height() / scaled->size.height();
    // A scaled pixel more on each side: another view size rounds the edges differently.
    const QRectF see = QRectF(scaled->seeThrough).adjusted(-1, -1, 1, 1);
    return QRectF(see.left() * fx, see.top() * fy, see.width() * fx, see.height() * fy);
}

std::vector<QRectF> LayeredPainter::changedAreas(const SceneLayers& before, const SceneLayers& after) const {
    std::vector<QRectF> areas;
    const auto add = [&](const SceneLayer& layer) {
        if (const QRectF area = bounds(layer); !area.isEmpty()) areas.push_back(area);
    };
    // Layers changed in place: where either the old or the new one is, pixels may differ,
    // except where an unchanged opaque picture above hides them.
    if (before.size() == after.size()) {
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (before[i] == after[i]) continue;
            const QRectF was = bounds(before[i]);
            const QRectF is = bounds(after[i]);
            QRectF visible = was | is;
            for (std::size_t j = i + 1; j < after.size() && !visible.isEmpty(); ++j)
                if (before[j] == after[j])
                    if (const std::optional<QRectF> see = seeThroughArea(after[j])) visible &= *see;
            for (const QRectF& area : {was & visible, is & visible})
                if (!area.isEmpty()) areas.push_back(area);
        }
        return areas;
    }
    // Layers came or went: everything between the common start and the common end.
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    for (std::size_t i = head; i < before.size() - tail; ++i) add(before[i]);
    for (std::size_t i = head; i < after.size() - tail; ++i) add(after[i]);
    return areas;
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
