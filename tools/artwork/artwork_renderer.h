#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <stdexcept>

namespace corvane::artwork {

// A source the renderer cannot turn into the picture it describes.
class ArtworkError : public std::runtime_error {
public:
    explicit ArtworkError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Renders one SVG document, antialiased on a transparent canvas, to a straight-alpha ARGB
// image of exactly its width and height attributes (whole pixels; the viewBox is scaled onto
// them). Fully transparent pixels within a few pixels of a visible one carry its colour, so a
// picture scaled down without premultiplying shows no dark fringe at its edges. A root element
// with data-edge-colours="none" opts out: its transparent pixels stay (0, 0, 0, 0), for a
// picture that is read as data rather than shown.
//
// Throws ArtworkError when the root element lacks whole-pixel width and height, when the
// document uses an element or attribute Qt SVG would silently skip (clip paths, masks,
// filters, text, ...), or when Qt SVG reports a problem while drawing it (a dangling
// reference, for one): such a source would look right in an editor and wrong in the game.
//
// Needs a QGuiApplication. Not reentrant: Qt's warnings are collected through the process's
// message handler while it runs.
QImage renderArtwork(const QByteArray& svg);

}  // namespace corvane::artwork
