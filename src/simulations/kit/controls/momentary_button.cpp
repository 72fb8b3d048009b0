#include "simulations/kit/controls/momentary_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "simulations/kit/sim_scope.h"

namespace corvane {
namespace {

struct Look {
    QColor background;
    std::optional<QColor> border;
    QColor label;
};

Look lookOf(MomentaryButtonStyle style, bool pressed, bool lit) {
    if (style == MomentaryButtonStyle::flat)
        return {QColor(pressed ? 0xFF7A7A7A : 0xFFABABAB), std::nullopt, QColor(0xFFFFFFE1)};
    const QColor label = pressed ? QColor(0xFF0000FF) : lit ? QColor(0xFFFF8C00) : QColor(0xFF8B0000);
    return {QColor(pressed ? 0xFFE0E0E0 : 0xFFF5F5F5), QColor(0xFF9E9E9E), label};
}

}  // namespace

MomentaryButton::MomentaryButton(QString label, int slot, std::optional<int> lampSlot, QSizeF size,
                                 double fontSize, MomentaryButtonStyle style, QWidget* parent)
    : QWidget(parent),
      m_label(std::move(label)),
      m_slot(slot),
      m_lampSlot(lampSlot),
      m_size(size),
      m_fontSize(fontSize),
      m_style(style) {
    // A device button, not a dialog control: clicking it must not pull keyboard focus away.
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(m_label);
    // Only a lamp needs to follow the steps, and it repaints only when it goes on or off:
    // the model notifies after every step, and a repaint of a button on the scene repaints
    // the scene under it too.
    if (m_lampSlot) SimScope::followWhenShown(this, [this] { followLamp(); });
}

QSize MomentaryButton::sizeHint() const {
    return QSize(static_cast<int>(std::ceil(m_size.width())), static_cast<int>(std::ceil(m_size.height())));
}

bool MomentaryButton::isLit() const {
    if (!m_lampSlot) return false;
    const SimScope* scope = SimScope::find(this);
    return scope != nullptr && scope->model().memory().read(*m_lampSlot) == 1;
}

void MomentaryButton::followLamp() {
    const bool lit = isLit();
    if (lit == m_shownLit) return;
    m_shownLit = lit;
    update();
}

void MomentaryButton::press() {
    if (m_pressed) return;
    SimulationModel& model = SimScope::read(this);
    m_pressed = true;
    update();
    model.memory().write(m_slot, 1);
}

void MomentaryButton::cancel() {
    if (!m_pressed) return;
    m_pressed = false;
    update();
    // A cancel may come while the shell is being torn down; then there is nothing to write to.
    if (SimScope* scope = SimScope::find(this)) scope->model().memory().write(m_slot, 0);
}

void MomentaryButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Qt keeps delivering this pointer's events here until it is released, wherever it
    // goes, so the release below also ends a press dragged off the button.
    press();
}

void MomentaryButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    cancel();
}

// The pointer gesture cannot end normally once the button is hidden, disabled or its window
// loses activation, so each of these cancels the press.
void MomentaryButton::hideEvent(QHideEvent* event) {
    cancel();
    QWidget::hideEvent(event);
}

void MomentaryButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled()) cancel();
    QWidget::changeEvent(event);
}

bool MomentaryButton::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::TouchCancel) cancel();
    return QWidget::event(event);
}

void MomentaryButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    // Lay out at the logical size, then scale uniformly into the widget, centred.
    const double scale = std::min(width() / m_size.width(), height() / m_size.height());
    painter.translate((width() - m_size.width() * scale) / 2, (height() - m_size.height() * scale) / 2);
    painter.scale(scale, scale);

    m_shownLit = isLit();
    const Look look = lookOf(m_style, m_pressed, m_shownLit);
    const QRectF box(QPointF(0, 0), m_size);
    if (look.border) {
        painter.setPen(QPen(*look.border, 1));
        painter.setBrush(look.background);
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    } else {
        painter.fillRect(box, look.background);
    }

    QFont font = this->font();
    font.setBold(true);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(m_fontSize))));
    painter.setFont(font);
    painter.setPen(look.label);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, m_label);
}

}  // namespace corvane
