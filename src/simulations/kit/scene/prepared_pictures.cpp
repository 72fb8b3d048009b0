/*
 * Writes and reads prepared pictures: a fixed header followed by cropped, premultiplied pixels,
 * stored uncompressed. preparePictures decodes each asset of a simulation at its decode width and
 * writes it with the source's SHA-256 digest and the Qt version stamped in the header.
 * readPreparedPicture maps such a file and accepts it only when readHeader finds its layout sound
 * and the decoder, decode width and source digest all still match. The picture it returns reads
 * the mapped pixels in place. Any mismatch returns nothing, and the caller decodes the shipped
 * picture instead.
 */
#include "simulations/kit/scene/prepared_pictures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "core/platform/mapped_file.h"
#include "simulations/kit/scene/asset_decoder.h"
#include "simulations/kit/scene/scene_images.h"

namespace corvane {
namespace {

constexpr char magic[8] = {'C', 'V', 'P', 'I', 'X', 'E', 'L', '1'};
constexpr std::uint32_t byteOrder = 0x01020304;
constexpr QImage::Format pixelFormat = QImage::Format_ARGB32_Premultiplied;
constexpr qint64 pixelsStart = PreparedPictureHeader::pixelsStart;

// A Qt release may scale differently: a file made by another one is not used.
QByteArray decoderName() { return QByteArrayLiteral("Qt ") + qVersion(); }

// Empty when the file cannot be read.
QByteArray sourceDigest(const QString& file) {
    // An unreadable source gives an empty digest, which readPreparedPicture rejects outright.
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&source)) return {};
    return hash.result().toHex();
}

// A NUL-padded field as text; the whole field when it holds no NUL.
template <std::size_t N>
QByteArray fieldText(const char (&field)[N]) {
    // qstrnlen stops at N, so a field filled to the brim, such as a 64-character hex digest in 64
    // bytes, is read whole without a terminator.
    return QByteArray(field, static_cast<qsizetype>(qstrnlen(field, N)));
}

template <std::size_t N>
void setField(char (&field)[N], const QByteArray& text) {
    // At most N bytes are copied and no terminator is added. The rest of the field stays NUL from
    // the zeroed header, and longer text is cut off at N.
    std::memcpy(field, text.constData(), std::min<std::size_t>(N, static_cast<std::size_t>(text.size())));
}

void writePreparedPicture(const QString& file, const ScenePicture& picture, const QByteArray& digest) {
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        throw std::runtime_error("cannot create the folder of " + file.toStdString());
    // The rows end up in exactly the layout the reader later hands to QImage without a copy.
    const QImage pixels = picture.pixels.convertToFormat(pixelFormat);
    PreparedPictureHeader header{};
    std::memcpy(header.magic, magic, sizeof magic);
    header.byteOrder = byteOrder;
    header.format = pixelFormat;
    header.decodedWidth = picture.decodedSize.width();
    header.decodedHeight = picture.decodedSize.height();
    header.offsetX = picture.offset.x();
    header.offsetY = picture.offset.y();
    header.width = pixels.width();
    header.height = pixels.height();
    setField(header.decoder, decoderName());
    setField(header.sourceDigest, digest);

    // Zero padding from the end of the header up to pixelsStart puts the pixels at the fixed
    // offset every reader expects.
    QByteArray head(pixelsStart, '\0');
    std::memcpy(head.data(), &header, sizeof header);
    // QSaveFile replaces the target only on commit, so a failed write leaves any older file
    // untouched.
    QSaveFile out(file);
    bool written = out.open(QIODevice::WriteOnly) && out.write(head) == head.size();
    // Four bytes per pixel with no row padding. For a 0 × 0 picture only the head is written.
    const qint64 rowBytes = qint64(pixels.width()) * 4;
    for (int y = 0; written && y < pixels.height(); ++y)
        written = out.write(reinterpret_cast<const char*>(pixels.constScanLine(y)), rowBytes) == rowBytes;
    if (!written || !out.commit())
        throw std::runtime_error(file.toStdString() + ": " + out.errorString().toStdString());
}

// The header of a mapped prepared file, when it is one this program can paint from.
std::optional<PreparedPictureHeader> readHeader(const MappedFile& file) {
    // A file shorter than pixelsStart also cannot hold the header, so this check comes before the
    // memcpy.
    if (file.size() < std::size_t{pixelsStart}) return std::nullopt;
    PreparedPictureHeader header;
    std::memcpy(&header, file.data(), sizeof header);
    if (std::memcmp(header.magic, magic, sizeof magic) != 0 || header.byteOrder != byteOrder ||
        header.format != pixelFormat || header.width < 0 || header.height < 0)
        return std::nullopt;
    // Exactly the pixels the header promises, so no read can run past the mapping.
    if (file.size() != std::size_t(pixelsStart + qint64(header.width) * header.height * 4)) return std::nullopt;
    return header;
}

}  // namespace

DecodedPicture decodeScenePicture(const QString& file, int decodeWidth) {
    // The width is fixed and the height keeps the file's aspect ratio. For example, 1765 × 3875 at
    // decode width 1000 gives lround(2195.47) = 2195.
    const detail::DecodedAsset decoded = detail::decodeAsset(file, [decodeWidth](QSize fileSize) {
        return QSize(decodeWidth,
                     static_cast<int>(std::lround(double(fileSize.height()) * decodeWidth / fileSize.width())));
    });
    if (decoded.failure) return {{}, decoded.failure};
    return {ScenePicture::cropped(decoded.image), std::nullopt};
}

QString preparedFilePath(const QString& assetPath, const QString& root) {
    return QDir(root).filePath(QStringLiteral("prepared/") + assetPath + QStringLiteral(".pixels"));
}

std::optional<ScenePicture> readPreparedPicture(const QString& preparedFile, const QString& sourceFile,
                                                int decodeWidth) {
    std::shared_ptr<const MappedFile> file = MappedFile::open(preparedFile.toUtf8().toStdString());
    if (!file) return std::nullopt;
    const std::optional<PreparedPictureHeader> header = readHeader(*file);
    // These cheap header checks run before the whole source file is hashed.
    if (!header || fieldText(header->decoder) != decoderName() || header->decodedWidth != decodeWidth)
        return std::nullopt;
    const QByteArray digest = sourceDigest(sourceFile);
    if (digest.isEmpty() || fieldText(header->sourceDigest) != digest) return std::nullopt;

    ScenePicture picture{
        {}, QPoint(header->offsetX, header->offsetY), QSize(header->decodedWidth, header->decodedHeight), nullptr};
    // A fully transparent picture has no pixels but keeps its offset and canvas size.
    if (header->width == 0 || header->height == 0) return picture;
    // The image reads the mapping in place and keeps it for as long as any copy of it lives.
    picture.pixels = QImage(
        file->data() + pixelsStart, header->width, header->height, qsizetype(header->width) * 4, pixelFormat,
        [](void* held) { delete static_cast<std::shared_ptr<const MappedFile>*>(held); },
        new std::shared_ptr<const MappedFile>(file));
    // Holding the mapping lets releaseResident return the mapped pages to the file cache later.
    picture.mapping = std::move(file);
    // The kept pixels must lie inside the canvas they were cut from.
    if (!QRect(QPoint(0, 0), picture.decodedSize).contains(picture.box())) return std::nullopt;
    return picture;
}

void preparePictures(const ModuleDescriptor& simulation, const QString& assetRoot, const QString& preparedRoot) {
    const int width = SceneImages::decodeWidth(simulation);
    // Assets are processed in the simulation's order. The first failure throws and stops the loop,
    // and files already written stay in place.
    for (const QString& assetPath : SceneImages::assetPaths(simulation)) {
        const QString source = assetFilePath(assetPath, assetRoot);
        const DecodedPicture decoded = decodeScenePicture(source, width);
        if (decoded.failure) throw AssetException(assetPath, source, *decoded.failure);
        // The source is read a second time here to hash it, after decoding.
        writePreparedPicture(preparedFilePath(assetPath, preparedRoot), decoded.picture, sourceDigest(source));
    }
}

}  // namespace corvane
