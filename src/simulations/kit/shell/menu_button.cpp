/*
 * Paints a flat menu-bar button by hand: the highlight, then a press or hover shade, a focus
 * outline, and finally the icon and label, or in compact form only the centred icon. Label and
 * compact changes go through applyForm, which refreshes the tooltip, the accessible name and the
 * size hint so the layout measures the button again. Icon and highlight changes only repaint.
 * Hover is tracked from enter and leave events because the widget draws its own hover shade.
 */
#include "simulations/kit/shell/menu_button.h"

#include <QPainter>
#include <algorithm>

namespace corvane {
namespace {

constexpr int sidePadding = 12;
constexpr int iconTextGap = 8;
constexpr int compactMinimumWidth = 40;

// Black at 87 %: the label colour of the menu bar.
QColor labelColor() { return QColor(0, 0, 0, 222); }

}  // namespace

MenuButton::MenuButton(const QPixmap& icon, const QString& label, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    applyForm();
}

void MenuButton::setIconPixmap(const QPixmap& icon) {
    m_icon = icon;
    update();
}

void MenuButton::setLabel(const QString& label) {
    setText(label);
    applyForm();
}

void MenuButton::setHighlighted(bool on) {
    // Returning early when nothing changes avoids a needless repaint.
    if (m_highlighted == on) return;
    m_highlighted = on;
    update();
}

void MenuButton::setCompact(bool on) {
    if (m_compact == on) return;
    m_compact = on;
    applyForm();
}

void MenuButton::applyForm() {
    // The tooltip is set only in compact form, where the label is not drawn; the accessible name
    // always carries the text.
    setToolTip(m_compact ? text() : QString());
    setAccessibleName(text());
    updateGeometry();
    update();
}

QSize MenuButton::sizeHint() const {
    const bool hasIcon = !m_icon.isNull();
    // Compact width ignores the label: 16 + 2 × 12 = 40, which equals compactMinimumWidth, so a
    // compact button is 40 by 34.
    if (m_compact) return {std::max(compactMinimumWidth, iconExtent + 2 * sidePadding), barHeight};
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // The gap is added only when there is both an icon and text. For example, an icon with a
    // 60-pixel label gives 12 + 16 + 8 + 60 + 12 = 108.
    const int iconWidth = hasIcon ? iconExtent + (text().isEmpty() ? 0 : iconTextGap) : 0;
    return {sidePadding + iconWidth + textWidth + sidePadding, barHeight};
}

void MenuButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    if (m_highlighted) painter.fillRect(area, QColor::fromRgba(highlightColor));
    // Both shades are translucent black drawn over any highlight, and a press takes precedence
    // over hover.
    if (isDown())
        painter.fillRect(area, QColor(0, 0, 0, 26));
    else if (m_hovered)
        painter.fillRect(area, QColor(0, 0, 0, 13));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        // Shrinking by one pixel keeps the 1-pixel pen's right and bottom edges inside the widget.
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    }

    const bool hasIcon = !m_icon.isNull();
    // This centres the icon vertically: at the bar height of 34 it sits (34 − 16) / 2 = 9 pixels
    // down.
    const int iconTop = (area.height() - iconExtent) / 2;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_compact) {
        if (hasIcon)
            painter.drawPixmap(QRect((area.width() - iconExtent) / 2, iconTop, iconExtent, iconExtent), m_icon);
        return;
    }
    int x = sidePadding;
    if (hasIcon) {
        painter.drawPixmap(QRect(x, iconTop, iconExtent, iconExtent), m_icon);
        x += iconExtent + iconTextGap;
    }
    painter.setPen(labelColor());
    // The text box starts after the icon and gap, so a label longer than the remaining width is
    // clipped at the right.
    painter.drawText(QRect(x, 0, area.width() - x, area.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void MenuButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void MenuButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace corvane
