#include "simulations/kit/scene/prepared_pictures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QStringList>
#include <cmath>
#include <stdexcept>

#include "simulations/kit/scene/asset_decoder.h"
#include "simulations/kit/scene/scene_images.h"

namespace corvane {
namespace {

// The text keys of a prepared file.
const QString sourceKey = QStringLiteral("Corvane-Source");
const QString decoderKey = QStringLiteral("Corvane-Decoder");
const QString decodedKey = QStringLiteral("Corvane-Decoded-Size");
const QString offsetKey = QStringLiteral("Corvane-Offset");
const QString emptyKey = QStringLiteral("Corvane-Empty");

// A Qt release may scale differently: a file made by another one is not used.
QString decoderName() { return QStringLiteral("Qt ") + QString::fromLatin1(qVersion()); }

// Empty when the file cannot be read.
QString sourceDigest(const QString& file) {
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&source)) return {};
    return QString::fromLatin1(hash.result().toHex());
}

QString pairText(int first, int second, QChar separator) {
    return QString::number(first) + separator + QString::number(second);
}

std::optional<std::pair<int, int>> parsePair(const QString& text, QChar separator) {
    const QStringList parts = text.split(separator);
    if (parts.size() != 2) return std::nullopt;
    bool firstOk = false;
    bool secondOk = false;
    const int first = parts[0].toInt(&firstOk);
    const int second = parts[1].toInt(&secondOk);
    if (!firstOk || !secondOk) return std::nullopt;
    return std::pair{first, second};
}

void writePreparedPicture(const QString& file, const ScenePicture& picture, const QString& digest) {
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        throw std::runtime_error("cannot create the folder of " + file.toStdString());
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw std::runtime_error(file.toStdString() + ": " + out.errorString().toStdString());
    QImageWriter writer(&out, "png");
    writer.setText(sourceKey, digest);
    writer.setText(decoderKey, decoderName());
    writer.setText(decodedKey, pairText(picture.decodedSize.width(), picture.decodedSize.height(), QLatin1Char('x')));
    writer.setText(offsetKey, pairText(picture.offset.x(), picture.offset.y(), QLatin1Char(',')));
    // A PNG holds at least one pixel: a wholly transparent picture is written as one and
    // marked, so it reads back as no pixels at all.
    QImage pixels = picture.pixels;
    if (pixels.isNull()) {
        writer.setText(emptyKey, QStringLiteral("1"));
        pixels = QImage(1, 1, QImage::Format_ARGB32);
        pixels.fill(Qt::transparent);
    }
    if (!writer.write(pixels) || !out.commit())
        throw std::runtime_error(file.toStdString() + ": " + writer.errorString().toStdString());
}

}  // namespace

DecodedPicture decodeScenePicture(const QString& file, int decodeWidth) {
    const detail::DecodedAsset decoded = detail::decodeAsset(file, [decodeWidth](QSize fileSize) {
        return QSize(decodeWidth,
                     static_cast<int>(std::lround(double(fileSize.height()) * decodeWidth / fileSize.width())));
    });
    if (decoded.failure) return {{}, decoded.failure};
    return {ScenePicture::cropped(decoded.image), std::nullopt};
}

QString preparedFilePath(const QString& assetPath, const QString& root) {
    return QDir(root).filePath(QStringLiteral("prepared/") + assetPath);
}

std::optional<ScenePicture> readPreparedPicture(const QString& preparedFile, const QString& sourceFile,
                                                int decodeWidth) {
    if (!QFileInfo(preparedFile).isFile()) return std::nullopt;
    QImageReader reader(preparedFile, "png");
    // The texts come before the pixels: a file that does not match is never decoded.
    if (reader.text(decoderKey) != decoderName()) return std::nullopt;
    const auto decoded = parsePair(reader.text(decodedKey), QLatin1Char('x'));
    const auto offset = parsePair(reader.text(offsetKey), QLatin1Char(','));
    if (!decoded || !offset || decoded->first != decodeWidth) return std::nullopt;
    const QString digest = sourceDigest(sourceFile);
    if (digest.isEmpty() || reader.text(sourceKey) != digest) return std::nullopt;

    ScenePicture picture{{}, QPoint(offset->first, offset->second), QSize(decoded->first, decoded->second)};
    if (reader.text(emptyKey) == QLatin1String("1")) return picture;
    if (!reader.read(&picture.pixels)) return std::nullopt;
    // The kept pixels must lie inside the canvas they were cut from.
    if (!QRect(QPoint(0, 0), picture.decodedSize).contains(picture.box())) return std::nullopt;
    return picture;
}

void preparePictures(const ModuleDescriptor& simulation, const QString& assetRoot, const QString& preparedRoot) {
    const int width = SceneImages::decodeWidth(QSize(simulation.imageSize.width, simulation.imageSize.height),
                                               QSize(simulation.logicalSize.width, simulation.logicalSize.height));
    for (const std::string& path : simulation.imagePaths) {
        const QString assetPath = QString::fromStdString(path);
        const QString source = assetFilePath(assetPath, assetRoot);
        const DecodedPicture decoded = decodeScenePicture(source, width);
        if (decoded.failure) throw AssetException(assetPath, source, *decoded.failure);
        writePreparedPicture(preparedFilePath(assetPath, preparedRoot), decoded.picture, sourceDigest(source));
    }
}

}  // namespace corvane
