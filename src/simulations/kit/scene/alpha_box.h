#pragma once

#include <QImage>
#include <QRect>

namespace corvane {

// The smallest rectangle holding every pixel of a 32-bit image whose alpha `counts` (its
// visible pixels: alpha above 0; its see-through ones: alpha below 255); empty when none does.
// A template, so the test on each pixel is inlined: whole decoded canvases are scanned.
template <class Counts>
QRect alphaBox(const QImage& image, Counts counts) {
    const auto rowCounts = [&](int y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (counts(qAlpha(line[x]))) return true;
        return false;
    };
    int top = 0;
    while (top < image.height() && !rowCounts(top)) ++top;
    if (top == image.height()) return {};
    int bottom = image.height() - 1;
    while (!rowCounts(bottom)) --bottom;
    // Between them, each row only needs looking at outside the columns found so far.
    int left = image.width();
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < left; ++x)
            if (counts(qAlpha(line[x]))) {
                left = x;
                break;
            }
        for (int x = image.width() - 1; x > right; --x)
            if (counts(qAlpha(line[x]))) {
                right = x;
                break;
            }
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace corvane
