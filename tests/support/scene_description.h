#pragma once

#include <gtest/gtest.h>

#include <QFileInfo>
#include <string>
#include <variant>
#include <vector>

#include "simulations/kit/scene/scene_layer.h"

namespace corvane::testing {

// One line per layer, enough to tell every state of a scene apart: an image by its file name,
// source rectangle and offset; a text by its words, centre and size.
inline std::vector<std::string> describeLayers(const SceneLayers& layers) {
    std::vector<std::string> lines;
    for (const SceneLayer& layer : layers) {
        if (const auto* image = std::get_if<ImageLayer>(&layer)) {
            QString line = QFileInfo(image->asset).fileName();
            if (image->source) {
                const QRectF s = *image->source;
                line += QStringLiteral(" (%1,%2)-(%3,%4)").arg(s.left()).arg(s.top()).arg(s.right()).arg(s.bottom());
            }
            if (!image->offset.isNull()) line += QStringLiteral(" +(%1,%2)").arg(image->offset.x()).arg(image->offset.y());
            EXPECT_EQ(image->opacity, 1.0) << line.toStdString();
            EXPECT_EQ(image->rotation, 0.0) << line.toStdString();
            lines.push_back(line.toStdString());
        } else if (const auto* text = std::get_if<TextLayer>(&layer)) {
            EXPECT_TRUE(text->bold && text->centred);
            const QString colour = QStringLiteral("%1").arg(text->color.rgba(), 8, 16, QLatin1Char('0')).toUpper();
            lines.push_back(QStringLiteral("text \"%1\" at (%2,%3) size %4 #%5")
                                .arg(text->text).arg(text->position.x()).arg(text->position.y()).arg(text->size)
                                .arg(colour)
                                .toStdString());
        } else {
            lines.push_back("other");
        }
    }
    return lines;
}

}  // namespace corvane::testing
