#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "simulations/kit/scene/scene_images.h"
#include "simulations/kit/scene/scene_layer.h"

class QPainter;

namespace corvane {

// Paints a scene's layer stack into a view, mapping the scene's logical space onto it. Where
// the view is only moved (no rotation or scaling of its own), an upright image layer is copied
// pixel for pixel from its picture scaled once to the view's size, instead of being scaled on
// every paint.
class LayeredPainter {
public:
    using LayersFunction = std::function<SceneLayers()>;

    LayeredPainter(LayersFunction layers, std::shared_ptr<const SceneImages> images, QSizeF logicalSize);

    // Paints into (0, 0)–viewSize of the painter's current coordinates; the painter's state
    // is restored afterwards. The layers function is called once per paint.
    void paint(QPainter& painter, QSizeF viewSize) const;
    // The same with layers the caller already has (as the layers function gave them).
    void paint(QPainter& painter, QSizeF viewSize, const SceneLayers& layers) const;
    // The layer list of the scene's current state.
    SceneLayers layers() const { return m_layers(); }

    // The logical rectangle a layer may paint into (a little more, never less).
    QRectF bounds(const SceneLayer& layer) const;
    // Logical rectangles covering every pixel that painting `after` changes over `before`. A
    // layer changed beneath an unchanged opaque picture (a room around its window) changes only
    // what shows through that picture's see-through part, once the picture has been painted.
    std::vector<QRectF> changedAreas(const SceneLayers& before, const SceneLayers& after) const;

    // Where a text layer's box goes: centred on its position.
    static QRectF textBox(QPointF position, QSizeF textSize);
    // The font a text layer is drawn with: bold at the layer's size in logical units.
    static QFont textFont(const TextLayer& layer);

    QSizeF logicalSize() const { return m_logicalSize; }

private:
    // One picture scaled to the view's device pixels, made once per view size; like the
    // decoded picture it keeps only the part around its visible box.
    struct ScaledPicture {
        QSize size;
        double ratio = 0;
        QImage image;
        // Where `image` sits in the whole scaled picture.
        QPoint offset;
        // The part of the whole scaled picture that is not fully opaque, where what lies
        // beneath it can show.
        QRect seeThrough;
    };

    void paintImage(QPainter& painter, const ImageLayer& layer, const QTransform& view, QSizeF viewSize) const;
    bool blitImage(QPainter& painter, const ImageLayer& layer, const ScenePicture& decoded, const QTransform& view,
                   QSizeF viewSize) const;
    const ScaledPicture& scaledPicture(const QString& asset, const ScenePicture& decoded, QSize size,
                                       double ratio) const;
    // The logical rectangle an image layer's source would fill, before any rotation.
    QRectF destinationOf(const ImageLayer& layer) const;
    // For a layer that covers the whole scene (an upright picture drawn whole and unfaded)
    // and has been painted: the logical rectangle outside which nothing beneath it shows.
    // Nothing for any other layer.
    std::optional<QRectF> seeThroughArea(const SceneLayer& layer) const;
    static void paintRect(QPainter& painter, const RectLayer& layer);
    static void paintText(QPainter& painter, const TextLayer& layer);
    static void paintLine(QPainter& painter, const LineLayer& layer);

    LayersFunction m_layers;
    std::shared_ptr<const SceneImages> m_images;
    QSizeF m_logicalSize;
    // By asset; a picture is scaled again only when the view's size in device pixels changes.
    mutable QHash<QString, ScaledPicture> m_scaled;
};

}  // namespace corvane
