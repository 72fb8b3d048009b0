/*
 * Decodes one image file into a QImage at a caller-chosen size, and returns a missing or
 * unreadable file as a reason instead of throwing.
 */
#include "simulations/kit/scene/asset_decoder.h"

#include <QFileInfo>
#include <QImageReader>

namespace corvane::detail {

DecodedAsset decodeAsset(const QString& filePath, const std::function<QSize(QSize)>& targetSize) {
    if (!QFileInfo(filePath).isFile()) return {{}, AssetException::Reason::missing};

    QImageReader reader(filePath);
    const QSize fileSize = reader.size();
    if (!fileSize.isValid() || fileSize.isEmpty()) return {{}, AssetException::Reason::undecodable};
    // The file's own size is read first so targetSize can derive the decoded size from it.
    reader.setScaledSize(targetSize(fileSize));

    QImage image;
    if (!reader.read(&image) || image.isNull()) return {{}, AssetException::Reason::undecodable};
    return {image, std::nullopt};
}

}  // namespace corvane::detail
