#include "simulations/kit/inspector/scan_view.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/frame/theme.h"
#include "core/shared_memory/shared_memory.h"

namespace corvane {

ScanView::ScanView(const SharedMemory& memory, int firstSlot, int count, QWidget* parent)
    : QWidget(parent), m_memory(memory), m_first(firstSlot), m_count(std::max(count, 2)) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ScanView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double radius = side / 2.0 - 1.5;
    if (radius <= 2) return;

    // The reach and half of it as rings, so a distance can be judged at a glance.
    painter.setPen(QPen(Theme::outline().lighter(150), 1));
    painter.setBrush(Theme::surfaceContainerLow());
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(Qt::NoBrush);
    if (radius > 20) painter.drawEllipse(centre, radius / 2, radius / 2);

    // The points where rays met something, joined in ray order; a ray that met nothing breaks
    // the outline, as the scan has nothing to say there.
    const double step = 2 * std::numbers::pi / (m_count - 1);
    const double scale = radius / reach;
    QPainterPath outline;
    std::vector<QPointF> hits;
    hits.reserve(m_count);
    bool joined = false;
    for (int ray = 0; ray < m_count; ++ray) {
        const int distance = std::clamp<int>(m_memory.read(m_first + ray), 0, reach);
        if (distance == 0) {
            joined = false;
            continue;
        }
        const double angle = ray * step;
        const QPointF point = centre + QPointF(std::cos(angle), -std::sin(angle)) * (distance * scale);
        hits.push_back(point);
        if (joined)
            outline.lineTo(point);
        else
            outline.moveTo(point);
        joined = true;
    }
    const QColor accent = Theme::primary();
    painter.setPen(QPen(accent, radius > 40 ? 1.6 : 1.0));
    painter.drawPath(outline);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    const double dot = radius > 40 ? 1.8 : 0.9;
    for (const QPointF& point : hits) painter.drawEllipse(point, dot, dot);

    // The device at the centre, pointing ahead (up).
    const double size = std::max(3.0, radius / 9);
    QPainterPath car;
    car.moveTo(centre + QPointF(0, -size * 1.4));
    car.lineTo(centre + QPointF(size, size));
    car.lineTo(centre + QPointF(-size, size));
    car.closeSubpath();
    painter.setBrush(Theme::onSurface());
    painter.drawPath(car);
}

}  // namespace corvane
