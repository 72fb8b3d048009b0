#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include "simulations/kit/image_mask.h"
#include "simulations/kit/scene/assets.h"

namespace corvane {

// Decodes the picture scaled to exactly width × height on a worker thread; a pixel is set
// where its red component is not 0. Throws AssetException when the file is missing or broken.
QCoro::Task<ImageMask> loadImageMask(QString assetPath, int width, int height, QString root);

}  // namespace corvane
