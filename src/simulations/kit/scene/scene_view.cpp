#include "simulations/kit/scene/scene_view.h"

#include <QPainter>
#include <cmath>

#include "simulations/kit/controls/momentary_button.h"
#include "simulations/kit/simulation_module.h"

namespace corvane {

SceneView::SceneView(const SimulationModule& module, SimulationModel& model,
                     std::shared_ptr<const SceneImages> images, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_listener(model.addListener([this] { onModelChanged(); })),
      m_painter([&module, &model] { return module.layers(model); }, std::move(images),
                QSizeF(module.descriptor().logicalSize.width, module.descriptor().logicalSize.height)) {
    // Every pixel is painted each time, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (const SceneWidget& control : module.sceneControls()) {
        m_controlRects.push_back(control.rect);
        m_controls.push_back(control.create(this));
    }
    placeControls();
}

SceneView::~SceneView() { m_model.removeListener(m_listener); }

void SceneView::onModelChanged() {
    SceneLayers layers = m_painter.layers();
    if (layers == m_shown) return;
    m_shown = std::move(layers);
    update();
}

QRectF SceneView::sceneBox() const {
    const QSizeF logical = m_painter.logicalSize();
    const double scale = std::min(width() / logical.width(), height() / logical.height());
    const QSizeF box(logical.width() * scale, logical.height() * scale);
    return QRectF(QPointF((width() - box.width()) / 2, (height() - box.height()) / 2), box);
}

void SceneView::setInteractive(bool interactive) {
    m_interactive = interactive;
    for (QWidget* control : m_controls) {
        control->setAttribute(Qt::WA_TransparentForMouseEvents, !interactive);
        if (!interactive)
            if (auto* button = qobject_cast<MomentaryButton*>(control)) button->cancel();
    }
}

void SceneView::placeControls() {
    const QRectF box = sceneBox();
    const double scale = box.width() / m_painter.logicalSize().width();
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        const QRectF& r = m_controlRects[i];
        // Round the edges, not the size, so neighbouring keys keep even gaps.
        const QPointF topLeft = box.topLeft() + r.topLeft() * scale;
        const QPointF bottomRight = box.topLeft() + r.bottomRight() * scale;
        const QPoint a(static_cast<int>(std::lround(topLeft.x())), static_cast<int>(std::lround(topLeft.y())));
        const QPoint b(static_cast<int>(std::lround(bottomRight.x())), static_cast<int>(std::lround(bottomRight.y())));
        m_controls[i]->setGeometry(QRect(a, QSize(std::max(1, b.x() - a.x()), std::max(1, b.y() - a.y()))));
    }
}

void SceneView::resizeEvent(QResizeEvent* event) {
    placeControls();
    QWidget::resizeEvent(event);
}

void SceneView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(groundColor));
    const QRectF box = sceneBox();
    painter.translate(box.topLeft());
    // A paint the system asked for (shown, uncovered, resized) shows the state as it is now.
    m_shown = m_painter.layers();
    m_painter.paint(painter, box.size(), m_shown);
}

}  // namespace corvane
