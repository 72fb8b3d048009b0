#include "simulations/kit/controls/command_button.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "simulations/kit/sim_scope.h"

namespace corvane {
namespace {

// Compact density: a 32-high button with 10 of inner space on each side of the label.
constexpr int horizontalPadding = 10;
constexpr int buttonHeight = 32;
constexpr int minimumButtonWidth = 56;
constexpr double cornerRadius = 4;

}  // namespace

CommandButton::CommandButton(const QString& label, int slot, int value, QWidget* parent)
    : QAbstractButton(parent), m_slot(slot), m_value(value) {
    setText(label);
    setAccessibleName(label);
    setFocusPolicy(Qt::StrongFocus);
    // The panel's columns stretch their buttons to the widest one; never taller than compact.
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, &CommandButton::send);
}

void CommandButton::send() { SimScope::read(this).memory().write(m_slot, m_value); }

QSize CommandButton::sizeHint() const {
    const double textWidth = QFontMetricsF(font()).horizontalAdvance(text());
    return QSize(std::max(minimumButtonWidth, static_cast<int>(std::ceil(textWidth)) + 2 * horizontalPadding),
                 buttonHeight);
}

QSize CommandButton::minimumSizeHint() const { return QSize(2 * horizontalPadding, buttonHeight); }

void CommandButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CommandButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CommandButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const bool enabled = isEnabled();
    const QColor accent = pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Highlight);

    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A light wash of the accent colour answers hover and press, as outlined buttons do.
    if (enabled && (isDown() || m_hovered)) {
        QColor wash = accent;
        wash.setAlphaF(isDown() ? 0.12f : 0.08f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(wash);
        painter.drawRoundedRect(frame, cornerRadius, cornerRadius);
    }
    const bool focusRing = hasFocus() && enabled;
    painter.setPen(QPen(focusRing ? accent : pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Mid),
                        focusRing ? 2 : 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(focusRing ? frame.adjusted(0.5, 0.5, -0.5, -0.5) : frame, cornerRadius, cornerRadius);

    // One line; when the label is wider than the room inside the padding it shrinks as a
    // whole instead of wrapping or being cut.
    const QRectF room = QRectF(rect()).adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    const double textWidth = QFontMetricsF(font()).horizontalAdvance(text());
    const double shrink = textWidth > room.width() && textWidth > 0 ? room.width() / textWidth : 1.0;
    painter.setPen(accent);
    painter.setFont(font());
    painter.translate(room.center());
    painter.scale(shrink, shrink);
    painter.translate(-room.center());
    const QRectF textRect(room.center().x() - textWidth / 2, room.top(), textWidth, room.height());
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text());
}

}  // namespace corvane
