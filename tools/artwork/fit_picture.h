#pragma once

#include <QImage>
#include <QSize>

namespace corvane::artwork {

// The picture scaled down, proportions kept, to the largest size that fits inside the box,
// each output pixel the average of the source area it covers (so the thin lines and small text
// of a screenshot stay smooth); a picture that already fits comes back as it is, never
// enlarged. The result depends only on the pixels and the box, so a picture made from a
// committed screenshot can be made again and compared.
QImage fitPicture(const QImage& picture, QSize box);

}  // namespace corvane::artwork
