#pragma once

#include <QString>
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
// small files instead. Each names the digest of the file it was made from, the decoder that
// made it and its decode width: a window uses it only when all three still match, and decodes
// the shipped picture otherwise, so a stale or missing prepared file only costs time.
//
// The kept pixels are stored with straight alpha, exactly as the decoder scaled them: making
// them premultiplied is the loader's step for both ways in, so both give the same pixels.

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
