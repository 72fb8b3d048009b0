#include "home/widgets/spinner.h"

#include <QPainter>

namespace corvane {

Spinner::Spinner(int diameter, QColor color, QWidget* parent)
    : QWidget(parent), m_diameter(diameter), m_color(std::move(color)) {
    setFixedSize(diameter, diameter);
    // About 30 steps a second: smooth to the eye, a trifle for the processor.
    m_timer.setInterval(33);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 12) % 360;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = std::max(2.0, m_diameter / 10.0);
    QPen pen(m_color, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QRectF circle = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    // Qt measures arcs in sixteenths of a degree, counter-clockwise; the arc turns clockwise.
    painter.drawArc(circle, -m_angle * 16, 270 * 16);
}

void Spinner::showEvent(QShowEvent*) { m_timer.start(); }

void Spinner::hideEvent(QHideEvent*) { m_timer.stop(); }

}  // namespace corvane
