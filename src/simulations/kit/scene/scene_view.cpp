#include "simulations/kit/scene/scene_view.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "simulations/kit/controls/momentary_button.h"
#include "simulations/kit/qt_size.h"
#include "simulations/kit/simulation_module.h"

namespace corvane {
namespace {

// Beyond this many changed rectangles one rectangle around them all repaints faster.
constexpr int mostRectsInARepaint = 8;

// The shortest time between two repaints: one refresh of the primary display.
int refreshIntervalMs() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double rate = screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60.0;
    return std::clamp(static_cast<int>(std::floor(1000.0 / rate)), 4, 40);
}

}  // namespace

SceneView::SceneView(const SimulationModule& module, SimulationModel& model,
                     std::shared_ptr<const SceneImages> images, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_listener(model.addListener([this] { onModelChanged(); })),
      m_painter([&module, &model] { return module.layers(model); }, std::move(images),
                QSizeF(toQSize(module.descriptor().logicalSize))) {
    // Every pixel is painted each time, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (const SceneWidget& control : module.sceneControls()) {
        m_controlRects.push_back(control.rect);
        m_controls.push_back(control.create(this));
    }
    placeControls();
    m_later.setSingleShot(true);
    m_later.setTimerType(Qt::PreciseTimer);
    connect(&m_later, &QTimer::timeout, this, &SceneView::showChanges);
}

SceneView::~SceneView() { m_model.removeListener(m_listener); }

void SceneView::onModelChanged() {
    if (m_later.isActive()) return;
    const int interval = refreshIntervalMs();
    if (m_sincePaint.isValid() && m_sincePaint.elapsed() < interval) {
        m_later.start(static_cast<int>(interval - m_sincePaint.elapsed()));
        return;
    }
    showChanges();
}

void SceneView::showChanges() {
    SceneLayers layers = m_painter.layers();
    if (layers == m_shown) return;
    const QRegion changed = changedRegion(m_shown, layers);
    m_shown = std::move(layers);
    update(changed);
}

QRegion SceneView::changedRegion(const SceneLayers& before, const SceneLayers& after) const {
    const QRectF box = sceneBox();
    const double scale = box.width() / m_painter.logicalSize().width();
    QRegion region;
    for (const QRectF& area : m_painter.changedAreas(before, after)) {
        const QRectF inView(box.topLeft() + area.topLeft() * scale, area.size() * scale);
        // Painting snaps to whole device pixels and smooths edges: a pixel more on each side.
        region += inView.toAlignedRect().adjusted(-2, -2, 2, 2) & rect();
    }
    if (region.rectCount() > mostRectsInARepaint) return region.boundingRect();
    return region;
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

void SceneView::paintEvent(QPaintEvent* event) {
    m_sincePaint.start();
    // A paint the system asked for (shown, uncovered, resized) shows the state as it is now;
    // where that differs from what the rest of the view shows, another paint follows.
    SceneLayers layers = m_painter.layers();
    if (layers != m_shown) {
        const QRegion changed = changedRegion(m_shown, layers);
        if (const QRegion rest = changed - event->region(); !rest.isEmpty()) update(rest);
        m_shown = std::move(layers);
    }
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(groundColor));
    const QRectF box = sceneBox();
    painter.translate(box.topLeft());
    m_painter.paint(painter, box.size(), m_shown);
}

}  // namespace corvane
