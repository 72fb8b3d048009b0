/*
 * Turns a scene's layers into short text lines so tests can compare whole scenes as lists of
 * strings and see what differs. Details a line does not record are checked here with gtest
 * expectations, so a layer that differs only in those details still fails the test.
 */
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QFileInfo>
#include <QString>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "simulations/kit/scene/scene_layer.h"

namespace corvane::testing {

// A position or offset: whole numbers as they are, others to a ten-thousandth.
inline QString describeNumber(double value) {
    // Whole values print with no decimals, others with four, e.g. 3.0 gives "3", -12.0 gives "-12"
    // and 2.5 gives "2.5000".
    const double whole = std::round(value);
    return value == whole ? QString::number(static_cast<qint64>(whole)) : QString::number(value, 'f', 4);
}

// One line per layer, enough to tell every state of a scene apart: an image by its file name,
// source rectangle, offset and turn; an outline by its rectangle, colour and width; a text by
// its words, centre, size and colour; a ray by its ends, colour and width.
inline std::vector<std::string> describeLayers(const SceneLayers& layers) {
    std::vector<std::string> lines;
    for (const SceneLayer& layer : layers) {
        // Only these four layer kinds add a line, and each adds exactly one in scene order; a
        // layer of any other kind adds nothing.
        if (const auto* image = std::get_if<ImageLayer>(&layer)) {
            QString line = QFileInfo(image->asset).fileName();
            // The source rectangle appears only when it is set.
            if (image->source) {
                const QRectF s = *image->source;
                line += QStringLiteral(" (%1,%2)-(%3,%4)").arg(s.left()).arg(s.top()).arg(s.right()).arg(s.bottom());
            }
            // A zero offset adds nothing, so an unshifted image reads as its bare file name.
            if (!image->offset.isNull())
                line += QStringLiteral(" +(%1,%2)")
                            .arg(describeNumber(image->offset.x()), describeNumber(image->offset.y()));
            // Likewise the rotation appears only when it is non-zero.
            if (image->rotation != 0.0) line += QStringLiteral(" turned %1").arg(image->rotation);
            // Opacity is not part of the line, so any image not fully opaque fails here, with the
            // line as the message.
            EXPECT_EQ(image->opacity, 1.0) << line.toStdString();
            lines.push_back(line.toStdString());
        } else if (const auto* rect = std::get_if<RectLayer>(&layer)) {
            const QRectF r = rect->rect;
            const QColor c = rect->color;
            // The tenth argument adds " filled" or nothing, so outlined and filled rectangles read
            // differently.
            lines.push_back(QStringLiteral("outline (%1,%2)-(%3,%4) rgba(%5,%6,%7,%8) width %9%10")
                                .arg(r.left())
                                .arg(r.top())
                                .arg(r.right())
                                .arg(r.bottom())
                                .arg(c.red())
                                .arg(c.green())
                                .arg(c.blue())
                                .arg(c.alpha())
                                .arg(rect->strokeWidth)
                                .arg(rect->filled ? " filled" : "")
                                .toStdString());
        } else if (const auto* text = std::get_if<TextLayer>(&layer)) {
            // Bold and centring are not written into the line, so every text layer must have both.
            EXPECT_TRUE(text->bold && text->centred);
            // The colour is the 32-bit ARGB value as eight upper-case hex digits, zero-padded; for
            // example, opaque red gives FFFF0000.
            const QString colour = QStringLiteral("%1").arg(text->color.rgba(), 8, 16, QLatin1Char('0')).toUpper();
            lines.push_back(QStringLiteral("text \"%1\" at (%2,%3) size %4 #%5")
                                .arg(text->text)
                                .arg(text->position.x())
                                .arg(text->position.y())
                                .arg(text->size)
                                .arg(colour)
                                .toStdString());
        } else if (const auto* ray = std::get_if<LineLayer>(&layer)) {
            // The HexArgb name puts alpha first, for example #ff00ff00 for opaque green.
            lines.push_back(QStringLiteral("ray (%1,%2)-(%3,%4) %5 width %6")
                                .arg(ray->from.x())
                                .arg(ray->from.y())
                                .arg(ray->to.x())
                                .arg(ray->to.y())
                                .arg(ray->color.name(QColor::HexArgb))
                                .arg(ray->width)
                                .toStdString());
        }
    }
    return lines;
}

}  // namespace corvane::testing
