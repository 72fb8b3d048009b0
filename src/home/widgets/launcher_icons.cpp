/*
 * Draws the launcher's line icons in code. launcherIcon makes a transparent pixmap at the device
 * pixel ratio and scales the painter from a 24 by 24 grid to the requested size. draw then strokes
 * the chosen shape with a round-capped pen. The filled details (the hourglass sand, the warning
 * dot and the refresh arrowhead) switch the brush to the same colour after the outline is drawn.
 */
#include "home/widgets/launcher_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace corvane {
namespace {

// Every icon is drawn on a 24 by 24 grid and scaled to its size.
void draw(QPainter& painter, LauncherIcon icon, QColor color) {
    // The width of 2 is in grid units and scales with the painter, so a 48-pixel icon gets 4-pixel
    // strokes.
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (icon) {
        case LauncherIcon::hourglass: {
            painter.drawLine(QPointF(6, 3), QPointF(18, 3));
            painter.drawLine(QPointF(6, 21), QPointF(18, 21));
            QPainterPath glass;
            glass.moveTo(7, 3);
            glass.cubicTo(7, 9, 11, 10, 12, 12);
            glass.cubicTo(13, 14, 17, 15, 17, 21);
            glass.moveTo(17, 3);
            glass.cubicTo(17, 9, 13, 10, 12, 12);
            glass.cubicTo(11, 14, 7, 15, 7, 21);
            painter.drawPath(glass);
            painter.setBrush(color);
            painter.drawPolygon(QPolygonF({QPointF(9, 19.5), QPointF(15, 19.5), QPointF(12, 16.5)}));
            break;
        }
        case LauncherIcon::checkCircle:
            painter.drawEllipse(QPointF(12, 12), 9.5, 9.5);
            painter.drawPolyline(QPolygonF({QPointF(7.5, 12.5), QPointF(10.5, 15.5), QPointF(16.5, 9)}));
            break;
        case LauncherIcon::warning:
            painter.drawPolygon(QPolygonF({QPointF(12, 2.5), QPointF(22, 20.5), QPointF(2, 20.5)}));
            painter.drawLine(QPointF(12, 9), QPointF(12, 14));
            painter.setBrush(color);
            painter.drawEllipse(QPointF(12, 17.3), 0.6, 0.6);
            break;
        case LauncherIcon::refresh: {
            // Angles are in sixteenths of a degree. The arc starts at 60° and runs 290°
            // counter-clockwise, ending at 350°. This leaves a 70° gap on the right, and the
            // arrowhead sits at the arc's start.
            painter.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 290 * 16);
            painter.setBrush(color);
            painter.setPen(QPen(color, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolygon(QPolygonF({QPointF(14, 1.5), QPointF(20, 5), QPointF(14, 8.5)}));
            break;
        }
        case LauncherIcon::folder: {
            QPainterPath folder;
            folder.moveTo(2.5, 6);
            folder.lineTo(9, 6);
            folder.lineTo(11, 8.5);
            folder.lineTo(21.5, 8.5);
            folder.lineTo(21.5, 19.5);
            folder.lineTo(2.5, 19.5);
            folder.closeSubpath();
            painter.drawPath(folder);
            break;
        }
        case LauncherIcon::code:
            painter.drawPolyline(QPolygonF({QPointF(8, 7), QPointF(3, 12), QPointF(8, 17)}));
            painter.drawPolyline(QPolygonF({QPointF(16, 7), QPointF(21, 12), QPointF(16, 17)}));
            painter.drawLine(QPointF(13.5, 5), QPointF(10.5, 19));
            break;
    }
}

}  // namespace

QPixmap launcherIcon(LauncherIcon icon, QColor color, int size, qreal devicePixelRatio) {
    // QSize times qreal rounds each side, so size 20 at ratio 1.5 gives a 30 by 30 pixmap.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // This maps the 24-unit grid onto `size` logical pixels; size 48 scales by 2.
    painter.scale(size / 24.0, size / 24.0);
    draw(painter, icon, color);
    return pixmap;
}

}  // namespace corvane
