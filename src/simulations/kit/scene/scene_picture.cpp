#include "simulations/kit/scene/scene_picture.h"

#include <QPainter>
#include <algorithm>

#include "core/platform/mapped_file.h"
#include "simulations/kit/scene/alpha_box.h"

namespace corvane {
namespace {

// Transparent pixels kept around the visible ones: smooth scaling and bilinear filtering
// read at most two pixels beyond an edge.
constexpr int rim = 2;

}  // namespace

ScenePicture ScenePicture::cropped(const QImage& decoded) {
    if (!decoded.hasAlphaChannel()) return {decoded, QPoint(0, 0), decoded.size(), nullptr};
    const QImage argb =
        decoded.format() == QImage::Format_ARGB32_Premultiplied || decoded.format() == QImage::Format_ARGB32
            ? decoded
            : decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect visible = alphaBox(argb, [](int alpha) { return alpha != 0; });
    if (visible.isEmpty()) return {QImage(), QPoint(0, 0), decoded.size(), nullptr};
    const QRect kept = visible.adjusted(-rim, -rim, rim, rim) & decoded.rect();
    // Scaling a cropped picture for the view first puts it back on a whole transparent canvas
    // for a moment; for a picture mostly visible anyway that costs more than cropping saves.
    const qint64 keptArea = qint64(kept.width()) * kept.height();
    if (keptArea * 2 > qint64(decoded.width()) * decoded.height())
        return {decoded, QPoint(0, 0), decoded.size(), nullptr};
    return {decoded.copy(kept), kept.topLeft(), decoded.size(), nullptr};
}

QImage ScenePicture::whole() const {
    if (isWhole()) return pixels;
    QImage canvas(decodedSize, pixels.isNull() ? QImage::Format_ARGB32_Premultiplied : pixels.format());
    canvas.fill(Qt::transparent);
    if (!pixels.isNull()) {
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(offset, pixels);
    }
    return canvas;
}

void ScenePicture::releaseResident() const {
    if (mapping && !pixels.isNull())
        mapping->releaseResident(pixels.constBits(), static_cast<std::size_t>(pixels.sizeInBytes()));
}

}  // namespace corvane
