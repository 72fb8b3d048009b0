#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

#include "simulations/kit/scene/assets.h"

namespace corvane::detail {

// The outcome of decoding one picture on a worker thread. Exceptions do not cross
// QtConcurrent cleanly, so the failure travels as a value and the caller throws on its own
// thread.
struct DecodedAsset {
    QImage image;
    std::optional<AssetException::Reason> failure;
};

// Reads the file and decodes its first frame at the size `targetSize` picks from the file's
// own pixel size. Safe to call on any thread; the reader is released before it returns.
DecodedAsset decodeAsset(const QString& filePath, const std::function<QSize(QSize)>& targetSize);

}  // namespace corvane::detail
