/*
 * Shared building blocks for the launcher's widgets: fonts and text colours set through a widget's
 * own font and palette, square scaled pixmaps, a click tracker, an underlined link label, a
 * transparent scroll area and the rounded dark panel. LinkText, like the sidebar tiles and the
 * start button, passes its press and release events to a LeftClick, whose only state is whether a
 * left press is pending. Every panel background goes through paintPanelBackground, so colour and
 * corner radius come from one place.
 */
#include "home/widgets/common.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "home/widgets/launcher_palette.h"

namespace corvane {

QFont launcherFont(const QWidget& widget, qreal points, bool bold) {
    QFont font = widget.font();
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void setTextColor(QWidget& widget, QColor color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget.setPalette(palette);
}

QLabel* launcherLabel(const QString& text, qreal points, QColor color, QWidget* parent, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setFont(launcherFont(*label, points, bold));
    setTextColor(*label, color);
    return label;
}

// The image is scaled in device pixels and then tagged with the ratio, so layouts see `side`
// logical pixels. For example, side 64 at ratio 2 fits the image into 128 by 128, and a 200 by 100
// picture comes out 128 by 64.
QPixmap squarePixmap(const QString& path, int side, qreal devicePixelRatio) {
    const QImage source(path);
    if (source.isNull()) return {};
    const int pixels = qRound(side * devicePixelRatio);
    QPixmap pixmap =
        QPixmap::fromImage(source.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

LinkText::LinkText(const QString& text, std::function<void()> action, QWidget* parent, qreal points, QColor color)
    : QLabel(text, parent), m_action(std::move(action)) {
    QFont font = launcherFont(*this, points);
    font.setUnderline(true);
    setFont(font);
    setTextColor(*this, color);
    setCursor(Qt::PointingHandCursor);
}

// A press with any other button clears a pending left press, so left down, right down, left up is
// not a click.
void LeftClick::press(const QMouseEvent& event) { m_pressed = event.button() == Qt::LeftButton; }

// The pending press is cleared whatever the outcome, so one press can never count for two
// releases.
bool LeftClick::release(const QMouseEvent& event, const QWidget& widget) {
    const bool click = m_pressed && event.button() == Qt::LeftButton && widget.rect().contains(event.position().toPoint());
    m_pressed = false;
    return click;
}

// Accepting the press keeps it from reaching the parent widget.
void LinkText::mousePressEvent(QMouseEvent* event) {
    m_click.press(*event);
    event->accept();
}

void LinkText::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (m_click.release(*event, *this) && m_action) m_action();
}

// The scroll area, its viewport and the content all get transparent Window and Base colours and
// stop filling their background. If any one of them kept its fill, it would hide the panel behind
// it.
QScrollArea* transparentScroller(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    for (QWidget* layer : {static_cast<QWidget*>(scroll), scroll->viewport(), content}) {
        QPalette palette = layer->palette();
        palette.setColor(QPalette::Window, Qt::transparent);
        palette.setColor(QPalette::Base, Qt::transparent);
        layer->setPalette(palette);
        layer->setAutoFillBackground(false);
    }
    return scroll;
}

void paintPanelBackground(QWidget& widget, QColor color, qreal radius) {
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(widget.rect()), radius, radius);
}

// The child gets stretch 1 and takes any spare height. The Maximum vertical policy keeps the panel
// from growing past its size hint. A null child leaves only the title.
DarkPanel::DarkPanel(const QString& title, QWidget* child, QWidget* parent) : QFrame(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(6);
    column->addWidget(launcherLabel(title, 13, QColor::fromRgba(launcher_palette::mutedText), this));
    if (child) column->addWidget(child, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void DarkPanel::paintEvent(QPaintEvent*) { paintPanelBackground(*this, QColor::fromRgba(launcher_palette::panel)); }

}  // namespace corvane
