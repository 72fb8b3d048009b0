#include "artwork/fit_picture.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace corvane::artwork {
namespace {

// One output pixel of a row or column: the source pixels it covers and how much of each.
struct Span {
    int first = 0;
    std::vector<double> weights;  // sum to 1
};

// Box filter: output pixel i covers the source interval [i * ratio, (i + 1) * ratio).
std::vector<Span> spans(int from, int to) {
    const double ratio = double(from) / to;
    std::vector<Span> result(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
        const double begin = i * ratio;
        const double end = std::min(double(from), (i + 1) * ratio);
        Span& span = result[std::size_t(i)];
        span.first = int(std::floor(begin));
        for (int s = span.first; s < end; ++s)
            span.weights.push_back((std::min(end, s + 1.0) - std::max(begin, double(s))) / ratio);
    }
    return result;
}

using Pixel = std::array<double, 4>;  // premultiplied red, green, blue and alpha

// Averages in premultiplied space, so a transparent pixel's colour does not tint its neighbours.
QImage averageDown(const QImage& source, QSize size) {
    const QImage premultiplied = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const auto columns = spans(source.width(), size.width());
    const auto rows = spans(source.height(), size.height());

    // Rows first: every source row narrowed to the output width.
    std::vector<Pixel> narrowed(std::size_t(size.width()) * source.height());
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const Span& span = columns[std::size_t(x)];
            Pixel sum{};
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const QRgb p = line[span.first + int(k)];
                const double w = span.weights[k];
                sum[0] += w * qRed(p), sum[1] += w * qGreen(p), sum[2] += w * qBlue(p), sum[3] += w * qAlpha(p);
            }
            narrowed[std::size_t(y) * size.width() + x] = sum;
        }
    }
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        const Span& span = rows[std::size_t(y)];
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            Pixel sum{};
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const Pixel& p = narrowed[std::size_t(span.first + int(k)) * size.width() + x];
                for (int c = 0; c < 4; ++c) sum[std::size_t(c)] += span.weights[k] * p[std::size_t(c)];
            }
            const auto channel = [&](int c) { return std::clamp(int(std::lround(sum[std::size_t(c)])), 0, 255); };
            const int alpha = channel(3);
            line[x] = qRgba(std::min(channel(0), alpha), std::min(channel(1), alpha), std::min(channel(2), alpha), alpha);
        }
    }
    return result.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

QImage fitPicture(const QImage& picture, QSize box) {
    if (picture.width() <= box.width() && picture.height() <= box.height())
        return picture.convertToFormat(QImage::Format_ARGB32);
    const double scale = std::min(double(box.width()) / picture.width(), double(box.height()) / picture.height());
    const QSize size(std::max(1, int(std::lround(picture.width() * scale))),
                     std::max(1, int(std::lround(picture.height() * scale))));
    return averageDown(picture, size);
}

}  // namespace corvane::artwork
