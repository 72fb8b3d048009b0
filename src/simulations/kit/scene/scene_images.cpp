#include "simulations/kit/scene/scene_images.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>
#include <optional>
#include <vector>

#include "simulations/kit/scene/asset_decoder.h"

namespace corvane {
namespace {

// Runs on a worker thread. Kept out of the coroutine: GCC 12 miscompiles lambdas and local
// types inside coroutine bodies.
detail::DecodedAsset decodeAtWidth(const QString& file, int width) {
    detail::DecodedAsset decoded = detail::decodeAsset(file, [width](QSize fileSize) {
        return QSize(width, static_cast<int>(std::lround(double(fileSize.height()) * width / fileSize.width())));
    });
    // Painting premultiplied pixels is the raster engine's fast path; convert here, off the
    // user-interface thread, rather than on every frame.
    if (!decoded.failure) decoded.image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return decoded;
}

}  // namespace

SceneImages::SceneImages(QSize imageSize, QHash<QString, QImage> images)
    : m_imageSize(imageSize), m_images(std::move(images)) {}

int SceneImages::decodeWidth(QSize imageSize, QSize logicalSize) {
    return static_cast<int>(std::min<long>(imageSize.width(), std::lround(2.5 * logicalSize.width())));
}

QCoro::Task<std::shared_ptr<const SceneImages>> SceneImages::load(QStringList assetPaths, QSize imageSize,
                                                                  QSize logicalSize, QString root) {
    const int width = decodeWidth(imageSize, logicalSize);
    // Start every decode before waiting for any, so they all run side by side.
    std::vector<QFuture<detail::DecodedAsset>> decodes;
    decodes.reserve(static_cast<std::size_t>(assetPaths.size()));
    for (const QString& path : assetPaths)
        decodes.push_back(QtConcurrent::run(decodeAtWidth, assetFilePath(path, root), width));

    // Wait for all of them, so no decode outlives a failed load, then report the first
    // failure in list order.
    QHash<QString, QImage> images;
    std::optional<AssetException> failure;
    for (qsizetype i = 0; i < assetPaths.size(); ++i) {
        detail::DecodedAsset decoded = co_await decodes[static_cast<std::size_t>(i)];
        if (decoded.failure) {
            if (!failure) failure.emplace(assetPaths[i], assetFilePath(assetPaths[i], root), *decoded.failure);
            continue;
        }
        images.insert(assetPaths[i], std::move(decoded.image));
    }
    if (failure) throw *failure;
    co_return std::make_shared<const SceneImages>(imageSize, std::move(images));
}

const QImage* SceneImages::find(const QString& assetPath) const {
    const auto it = m_images.constFind(assetPath);
    return it == m_images.cend() ? nullptr : &it.value();
}

double SceneImages::decodedScale(const QImage& image) const {
    return double(image.width()) / m_imageSize.width();
}

}  // namespace corvane
