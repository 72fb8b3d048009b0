#pragma once

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <memory>

#include "simulations/kit/scene/scene_images.h"
#include "simulations/kit/scene/scene_layer.h"

class QPainter;

namespace corvane {

// Paints a scene's layer stack into a view, mapping the scene's logical space onto it.
class LayeredPainter {
public:
    using LayersFunction = std::function<SceneLayers()>;

    LayeredPainter(LayersFunction layers, std::shared_ptr<const SceneImages> images, QSizeF logicalSize);

    // Paints into (0, 0)–viewSize of the painter's current coordinates; the painter's state
    // is restored afterwards. The layers function is called once per paint.
    void paint(QPainter& painter, QSizeF viewSize) const;

    // Where a text layer's box goes: centred on its position.
    static QRectF textBox(QPointF position, QSizeF textSize);
    // The font a text layer is drawn with: bold at the layer's size in logical units.
    static QFont textFont(const TextLayer& layer);

    QSizeF logicalSize() const { return m_logicalSize; }

private:
    void paintImage(QPainter& painter, const ImageLayer& layer) const;
    static void paintRect(QPainter& painter, const RectLayer& layer);
    static void paintText(QPainter& painter, const TextLayer& layer);
    static void paintLine(QPainter& painter, const LineLayer& layer);

    LayersFunction m_layers;
    std::shared_ptr<const SceneImages> m_images;
    QSizeF m_logicalSize;
};

}  // namespace corvane
