#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "simulations/kit/module_descriptor.h"
#include "simulations/kit/scene/assets.h"
#include "simulations/kit/scene/scene_picture.h"

namespace corvane {

// A scene picture decoded ahead of time. Decoding a whole canvas costs far more than a window
// may spend on starting (each of the elevator's 17 canvases of 1765 × 3875 takes about 70 ms
// in the PNG decoder alone, however little of it is visible), so the build decodes every
// simulation's pictures at their window's decode width, crops them to their visible box and
// writes the kept pixels beside the program, under "prepared/". A window's start reads those
// files instead. Each names the digest of the file it was made from, the decoder that made it
// and its decode width: a window uses it only when all three still match, and decodes the
// shipped picture otherwise, so a stale or missing prepared file only costs time.
//
// The kept pixels are stored uncompressed, premultiplied as the painter wants them, so a
// window maps the file and paints from it without a copy. Once a picture is scaled for the
// view, its pages go back to the system's file cache (ScenePicture::releaseResident): the
// window holds the pictures at its own size only, and reads them again when its size changes.

// A prepared file is this header, then the kept pixels row by row, premultiplied, as this
// machine's QImage holds them (Format_ARGB32_Premultiplied).
struct PreparedPictureHeader {
    // Where the pixels start: past the header, on a boundary any row of pixels may start on.
    static constexpr std::int64_t pixelsStart = 256;

    char magic[8];  // "CVPIXEL1"
    // 0x01020304 as the writer stored it: a file from a machine of the other byte order is
    // not used.
    std::uint32_t byteOrder;
    std::int32_t format;
    std::int32_t decodedWidth;
    std::int32_t decodedHeight;
    std::int32_t offsetX;
    std::int32_t offsetY;
    // 0 × 0 when the whole picture is transparent.
    std::int32_t width;
    std::int32_t height;
    // The decoder's name and the source file's SHA-256 in hex, NUL-padded.
    char decoder[32];
    char sourceDigest[64];
};
static_assert(sizeof(PreparedPictureHeader) <= PreparedPictureHeader::pixelsStart);

// The outcome of decoding a shipped picture on a worker thread. Exceptions do not cross
// QtConcurrent cleanly, so the failure travels as a value.
struct DecodedPicture {
    ScenePicture picture;  // straight alpha, cropped
    std::optional<AssetException::Reason> failure;
};

// Decodes the shipped picture at `decodeWidth` (keeping its aspect ratio) and crops it.
DecodedPicture decodeScenePicture(const QString& file, int decodeWidth);

// Where the prepared form of an asset lives below `root`.
QString preparedFilePath(const QString& assetPath, const QString& root);

// The prepared form of `sourceFile` at `decodeWidth`, when `preparedFile` holds one that was
// made from this very file by this decoder; nothing otherwise.
std::optional<ScenePicture> readPreparedPicture(const QString& preparedFile, const QString& sourceFile,
                                                int decodeWidth);

// Decodes every picture of a simulation below `assetRoot` and writes its prepared form below
// `preparedRoot`. Throws AssetException for a picture it cannot decode and std::runtime_error
// for a file it cannot write.
void preparePictures(const ModuleDescriptor& simulation, const QString& assetRoot, const QString& preparedRoot);

}  // namespace corvane
