#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

#include "simulations/kit/scene/scene_picture.h"

namespace corvane {

// The part of a scaled picture that its kept pixels reach.
struct ScaledBox {
    QImage image;   // premultiplied; null when the picture has no kept pixels
    QPoint offset;  // where `image` sits in the whole scaled picture
};

// Scales a picture down to `size` by averaging over each target pixel's area, as if its whole
// canvas were scaled, while reading and writing only around its kept pixels: a picture that
// is a small object on a large transparent canvas costs the object, not the canvas. `size`
// must be no larger than the decoded canvas either way.
ScaledBox scaleDown(const ScenePicture& picture, QSize size);

}  // namespace corvane
