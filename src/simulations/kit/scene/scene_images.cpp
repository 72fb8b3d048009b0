#include "simulations/kit/scene/scene_images.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QMutex>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>
#include <optional>
#include <vector>

#include "simulations/kit/qt_size.h"
#include "simulations/kit/scene/prepared_pictures.h"

namespace corvane {
namespace {

// Prepared files are small, and read in parallel. Decoding a shipped picture instead holds it
// whole at the file's resolution and again at the decode width (36 MiB for one of the
// elevator's), far more than the picture kept once cropped: one such decode at a time, so a
// window without its prepared files does not set its peak memory by decoding two at once.
QThreadPool& decodeThreads() {
    static QThreadPool pool;
    return pool;
}

QMutex& wholeDecodes() {
    static QMutex lock;
    return lock;
}

// Runs on a worker thread. Kept out of the coroutine: GCC 12 miscompiles lambdas and local
// types inside coroutine bodies.
DecodedPicture loadPicture(const QString& assetPath, const QString& root, int width) {
    const QString file = assetFilePath(assetPath, root);
    ScenePicture picture;
    if (std::optional<ScenePicture> prepared = readPreparedPicture(preparedFilePath(assetPath, root), file, width)) {
        picture = std::move(*prepared);
    } else {
        const QMutexLocker oneAtATime(&wholeDecodes());
        DecodedPicture decoded = decodeScenePicture(file, width);
        if (decoded.failure) return {{}, decoded.failure};
        picture = std::move(decoded.picture);
    }
    // Painting premultiplied pixels is the raster engine's fast path; convert here, off the
    // user-interface thread, rather than on every frame. Prepared pixels already are, and are
    // read in place: converting them would copy them.
    if (picture.pixels.format() != QImage::Format_ARGB32_Premultiplied)
        picture.pixels.convertTo(QImage::Format_ARGB32_Premultiplied);
    return {std::move(picture), std::nullopt};
}

}  // namespace

SceneImages::SceneImages(QSize imageSize, QHash<QString, ScenePicture> pictures)
    : m_imageSize(imageSize), m_pictures(std::move(pictures)) {}

SceneImages::SceneImages(QSize imageSize, const QHash<QString, QImage>& images) : m_imageSize(imageSize) {
    for (auto it = images.cbegin(); it != images.cend(); ++it)
        m_pictures.insert(it.key(), ScenePicture::cropped(it.value()));
}

int SceneImages::decodeWidth(QSize imageSize, QSize logicalSize) {
    return static_cast<int>(std::min<long>(imageSize.width(), std::lround(2.5 * logicalSize.width())));
}

int SceneImages::decodeWidth(const ModuleDescriptor& simulation) {
    return decodeWidth(toQSize(simulation.imageSize), toQSize(simulation.logicalSize));
}

QStringList SceneImages::assetPaths(const ModuleDescriptor& simulation) {
    QStringList paths;
    for (const std::string& path : simulation.imagePaths) paths << QString::fromStdString(path);
    return paths;
}

QCoro::Task<std::shared_ptr<const SceneImages>> SceneImages::load(const ModuleDescriptor& simulation, QString root) {
    return load(assetPaths(simulation), toQSize(simulation.imageSize), toQSize(simulation.logicalSize),
                std::move(root));
}

QCoro::Task<std::shared_ptr<const SceneImages>> SceneImages::load(QStringList assetPaths, QSize imageSize,
                                                                  QSize logicalSize, QString root) {
    const int width = decodeWidth(imageSize, logicalSize);
    // Queue every decode before waiting for any.
    std::vector<QFuture<DecodedPicture>> decodes;
    decodes.reserve(static_cast<std::size_t>(assetPaths.size()));
    for (const QString& path : assetPaths)
        decodes.push_back(QtConcurrent::run(&decodeThreads(), loadPicture, path, root, width));

    // Wait for all of them, so no decode outlives a failed load, then report the first
    // failure in list order.
    QHash<QString, ScenePicture> pictures;
    std::optional<AssetException> failure;
    for (qsizetype i = 0; i < assetPaths.size(); ++i) {
        DecodedPicture decoded = co_await decodes[static_cast<std::size_t>(i)];
        if (decoded.failure) {
            if (!failure) failure.emplace(assetPaths[i], assetFilePath(assetPaths[i], root), *decoded.failure);
            continue;
        }
        pictures.insert(assetPaths[i], std::move(decoded.picture));
    }
    if (failure) throw *failure;
    co_return std::make_shared<const SceneImages>(imageSize, std::move(pictures));
}

const ScenePicture* SceneImages::find(const QString& assetPath) const {
    const auto it = m_pictures.constFind(assetPath);
    return it == m_pictures.cend() ? nullptr : &it.value();
}

double SceneImages::decodedScale(const ScenePicture& picture) const {
    return double(picture.decodedSize.width()) / m_imageSize.width();
}

}  // namespace corvane
