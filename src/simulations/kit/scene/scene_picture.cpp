#include "simulations/kit/scene/scene_picture.h"

#include <QPainter>
#include <algorithm>

#include "core/platform/mapped_file.h"

namespace corvane {
namespace {

// Transparent pixels kept around the visible ones: smooth scaling and bilinear filtering
// read at most two pixels beyond an edge.
constexpr int rim = 2;

bool hasVisiblePixel(const QImage& image, int y, int from, int to) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = from; x < to; ++x)
        if (qAlpha(line[x]) != 0) return true;
    return false;
}

// The smallest rectangle holding every pixel that is not fully transparent; empty when none.
QRect visibleBox(const QImage& image) {
    int top = 0;
    while (top < image.height() && !hasVisiblePixel(image, top, 0, image.width())) ++top;
    if (top == image.height()) return {};
    int bottom = image.height() - 1;
    while (!hasVisiblePixel(image, bottom, 0, image.width())) --bottom;
    int left = image.width();
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < left; ++x)
            if (qAlpha(line[x]) != 0) {
                left = x;
                break;
            }
        for (int x = image.width() - 1; x > right; --x)
            if (qAlpha(line[x]) != 0) {
                right = x;
                break;
            }
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

ScenePicture ScenePicture::cropped(const QImage& decoded) {
    if (!decoded.hasAlphaChannel()) return {decoded, QPoint(0, 0), decoded.size(), nullptr};
    const QImage argb =
        decoded.format() == QImage::Format_ARGB32_Premultiplied || decoded.format() == QImage::Format_ARGB32
            ? decoded
            : decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect visible = visibleBox(argb);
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
