/*
 * Builds an ImageMask from a picture: a worker thread decodes it at the requested size and marks
 * each pixel 1 where red is nonzero, 0 elsewhere. A failure comes back as a reason in MaskResult
 * and is thrown as AssetException only after the await.
 */
#include "simulations/kit/scene/image_mask_loader.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>

#include "simulations/kit/scene/asset_decoder.h"

namespace corvane {
namespace {

ImageMask imageMaskFromRed(const QImage& image) {
    // In RGBA8888 the red byte comes first in every pixel, so pixel[0] is red whatever format was
    // decoded.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    ImageMask mask(rgba.width(), rgba.height());
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* pixel = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x, pixel += 4)
            mask.bytes[static_cast<std::size_t>(y) * mask.width + x] = pixel[0] != 0 ? 1 : 0;
    }
    return mask;
}

struct MaskResult {
    ImageMask mask;
    std::optional<AssetException::Reason> failure;
};

// Runs on a worker thread; kept out of the coroutine, where GCC 12 miscompiles local types
// and lambdas.
MaskResult decodeMask(const QString& file, int width, int height) {
    // The file's own size is ignored, so the mask is exactly width × height.
    const detail::DecodedAsset decoded = detail::decodeAsset(file, [=](QSize) { return QSize(width, height); });
    if (decoded.failure) return {{}, decoded.failure};
    return {imageMaskFromRed(decoded.image), std::nullopt};
}

}  // namespace

QCoro::Task<ImageMask> loadImageMask(QString assetPath, int width, int height, QString root) {
    const QString file = assetFilePath(assetPath, root);
    MaskResult result = co_await QtConcurrent::run(decodeMask, file, width, height);
    if (result.failure) throw AssetException(assetPath, file, *result.failure);
    co_return std::move(result.mask);
}

}  // namespace corvane
