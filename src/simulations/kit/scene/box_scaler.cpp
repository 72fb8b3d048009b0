#include "simulations/kit/scene/box_scaler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace corvane {
namespace {

// A source pixel's share of one target pixel, along one axis.
struct Tap {
    int target = 0;
    float weight = 0;
};

// Along one axis: source pixel i covers [i·r, (i+1)·r) of the target, r = target ÷ source ≤ 1,
// so it touches at most two target pixels.
struct Axis {
    std::vector<std::array<Tap, 2>> taps;  // per kept source pixel, from the first kept one
    int targetBegin = 0;                   // target pixels reached: [targetBegin, targetEnd)
    int targetEnd = 0;
};

Axis axis(int sourceLength, int targetLength, int keptBegin, int keptEnd) {
    Axis a;
    const double r = double(targetLength) / sourceLength;
    a.targetBegin = targetLength;
    for (int i = keptBegin; i < keptEnd; ++i) {
        const double from = i * r;
        const double to = (i + 1) * r;
        const int k = std::min(static_cast<int>(std::floor(from)), targetLength - 1);
        std::array<Tap, 2> t{};
        if (to <= k + 1 || k + 1 >= targetLength) {
            t[0] = {k, static_cast<float>(std::min(to, double(k + 1)) - from)};
            t[1] = {k, 0.0f};
        } else {
            t[0] = {k, static_cast<float>(k + 1 - from)};
            t[1] = {k + 1, static_cast<float>(to - (k + 1))};
        }
        a.taps.push_back(t);
        a.targetBegin = std::min(a.targetBegin, k);
        a.targetEnd = std::max(a.targetEnd, t[1].weight > 0 ? t[1].target + 1 : k + 1);
    }
    return a;
}

quint8 channel(float value) { return static_cast<quint8>(std::clamp(std::lround(value), 0L, 255L)); }

// One finished target row, from its four-channel sums, into the premultiplied image.
void writeRow(QImage& image, int y, const std::vector<float>& sums) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
        const float* p = &sums[static_cast<std::size_t>(x) * 4];
        const quint8 alpha = channel(p[3]);
        // Premultiplied: no colour above its alpha, whatever the rounding did.
        line[x] = qRgba(std::min(channel(p[0]), alpha), std::min(channel(p[1]), alpha), std::min(channel(p[2]), alpha),
                        alpha);
    }
}

}  // namespace

ScaledBox scaleDown(const ScenePicture& picture, QSize size) {
    if (picture.pixels.isNull() || size.isEmpty()) return {};
    const QImage source = picture.pixels.format() == QImage::Format_ARGB32_Premultiplied
                              ? picture.pixels
                              : picture.pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect box = picture.box();
    const Axis xs = axis(picture.decodedSize.width(), size.width(), box.left(), box.right() + 1);
    const Axis ys = axis(picture.decodedSize.height(), size.height(), box.top(), box.bottom() + 1);
    const int width = xs.targetEnd - xs.targetBegin;
    QImage target(width, ys.targetEnd - ys.targetBegin, QImage::Format_ARGB32_Premultiplied);

    // Source rows are taken in order, each spread over at most two target rows: two rows of
    // sums are enough, the one being finished and the next.
    const std::size_t rowLength = static_cast<std::size_t>(width) * 4;
    std::vector<float> spread(rowLength);
    std::vector<float> current(rowLength, 0.0f);
    std::vector<float> next(rowLength, 0.0f);
    int currentRow = ys.targetBegin;
    for (int y = 0; y < source.height(); ++y) {
        std::fill(spread.begin(), spread.end(), 0.0f);
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = line[x];
            if (pixel == 0) continue;
            const float channels[4] = {float(qRed(pixel)), float(qGreen(pixel)), float(qBlue(pixel)),
                                       float(qAlpha(pixel))};
            for (const Tap& tap : xs.taps[static_cast<std::size_t>(x)]) {
                if (tap.weight == 0) continue;
                float* sum = &spread[static_cast<std::size_t>(tap.target - xs.targetBegin) * 4];
                for (int c = 0; c < 4; ++c) sum[c] += channels[c] * tap.weight;
            }
        }
        const std::array<Tap, 2>& rowTaps = ys.taps[static_cast<std::size_t>(y)];
        while (rowTaps[0].target > currentRow) {
            writeRow(target, currentRow - ys.targetBegin, current);
            current.swap(next);
            std::fill(next.begin(), next.end(), 0.0f);
            ++currentRow;
        }
        for (const Tap& tap : rowTaps) {
            if (tap.weight == 0) continue;
            std::vector<float>& sums = tap.target == currentRow ? current : next;
            for (std::size_t i = 0; i < rowLength; ++i) sums[i] += spread[i] * tap.weight;
        }
    }
    for (; currentRow < ys.targetEnd; ++currentRow) {
        writeRow(target, currentRow - ys.targetBegin, current);
        current.swap(next);
        std::fill(next.begin(), next.end(), 0.0f);
    }
    return {target, QPoint(xs.targetBegin, ys.targetBegin)};
}

}  // namespace corvane
