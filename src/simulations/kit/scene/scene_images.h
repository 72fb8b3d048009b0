#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QStringList>
#include <memory>

#include "simulations/kit/module_descriptor.h"
#include "simulations/kit/scene/assets.h"
#include "simulations/kit/scene/scene_picture.h"

namespace corvane {

// The decoded pictures of one simulation, keyed by asset path. Decoded once at start-up,
// at no more than 2.5 times the logical width, so a frame only scales ready pixels; each is
// held cropped to its visible box. Read from the prepared files beside the program when they
// match (see prepared_pictures.h), decoded from the shipped pictures otherwise.
class SceneImages {
public:
    // `imageSize` is the pixel size of the full-size files: the space of source rectangles.
    SceneImages(QSize imageSize, QHash<QString, ScenePicture> pictures);
    // The same from whole decoded pictures, cropped here.
    SceneImages(QSize imageSize, const QHash<QString, QImage>& images);

    // Reads or decodes every path off the user-interface thread. Any missing or undecodable
    // file fails the whole load with an AssetException naming it (the first in list order).
    static QCoro::Task<std::shared_ptr<const SceneImages>> load(QStringList assetPaths, QSize imageSize,
                                                                QSize logicalSize,
                                                                QString root);

    // The same for every picture of `simulation`, at its image and logical sizes.
    static QCoro::Task<std::shared_ptr<const SceneImages>> load(const ModuleDescriptor& simulation, QString root);
    // The asset paths of `simulation`'s pictures, in its order.
    static QStringList assetPaths(const ModuleDescriptor& simulation);

    // The smaller of the image width and 2.5 × the logical width, halves away from zero.
    static int decodeWidth(QSize imageSize, QSize logicalSize);
    // The same for `simulation`'s sizes.
    static int decodeWidth(const ModuleDescriptor& simulation);

    // Null when the path was not loaded.
    const ScenePicture* find(const QString& assetPath) const;
    QSize imageSize() const { return m_imageSize; }
    // Decoded width ÷ image width: from image space to the decoded image's pixels.
    double decodedScale(const ScenePicture& picture) const;

private:
    QSize m_imageSize;
    QHash<QString, ScenePicture> m_pictures;
};

}  // namespace corvane
