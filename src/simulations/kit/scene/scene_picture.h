#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>

namespace corvane {

class MappedFile;

// One decoded scene picture held as its visible part only. Most scene pictures are a small
// object on a large transparent canvas; keeping the box around the pixels that are not fully
// transparent (and a thin transparent rim, so filtering at its edge samples the same
// neighbours as on the whole canvas) saves most of their memory, and nothing outside the box
// could ever be painted.
struct ScenePicture {
    // The kept pixels; null when the whole picture is transparent.
    QImage pixels;
    // Where the kept pixels sit in the whole decoded picture.
    QPoint offset;
    // The whole decoded picture's size.
    QSize decodedSize;
    // The prepared file the kept pixels are read from in place; null when they were decoded
    // into memory.
    std::shared_ptr<const MappedFile> mapping;

    // Crops a decoded picture to its visible box plus the rim; keeps it whole when more than
    // half of it is visible.
    static ScenePicture cropped(const QImage& decoded);

    // The kept pixels' rectangle in the whole decoded picture.
    QRect box() const { return QRect(offset, pixels.size()); }
    // Whether the kept pixels are the whole decoded picture.
    bool isWhole() const { return box() == QRect(QPoint(0, 0), decodedSize); }
    // The whole decoded picture, the kept pixels placed on a transparent canvas: the picture
    // as it was decoded.
    QImage whole() const;
    // Hands pixels read from a prepared file back to the system's file cache until they are
    // read again; for pixels in memory it does nothing. For a picture painted only through a
    // copy made from it.
    void releaseResident() const;
};

}  // namespace corvane
