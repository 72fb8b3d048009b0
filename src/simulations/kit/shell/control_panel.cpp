#include "simulations/kit/shell/control_panel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QScrollArea>

#include "app/frame/theme.h"
#include "simulations/kit/controls/momentary_button.h"

namespace corvane {
namespace {

constexpr double pausedOpacity = 0.5;

bool isInputEvent(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::Enter:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// Lies over the paused panel: half of the panel's own colour over the items draws them at
// opacity 0.5 on their background, and being on top it takes the pointer away from them.
class PauseVeil : public QWidget {
public:
    explicit PauseVeil(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("sim-panel-veil"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QColor veil = Theme::surfaceContainerLow();
        veil.setAlphaF(1.0 - pausedOpacity);
        QPainter(this).fillRect(rect(), veil);
    }
};

}  // namespace

ControlPanel::ControlPanel(ControlsPlacement placement, int extent, QWidget* parent)
    : QWidget(parent), m_placement(placement) {
    setObjectName(QStringLiteral("sim-control-panel"));
    const bool bottom = placement == ControlsPlacement::bottom;
    if (bottom)
        setFixedHeight(extent);
    else
        setFixedWidth(extent);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Theme::surfaceContainerLow());
    setPalette(background);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(bottom ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(bottom ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll);

    m_items = new QWidget(m_scroll);
    m_items->setAutoFillBackground(false);
    m_itemLayout = new QBoxLayout(bottom ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, m_items);
    m_itemLayout->setContentsMargins(margin, margin, margin, margin);
    m_itemLayout->setSpacing(bottom ? bottomGap : rightGap);
    m_itemLayout->addStretch();
    m_scroll->setWidget(m_items);

    m_veil = new PauseVeil(this);
    m_veil->hide();

    // Keys and pointer both go through the application first, so one filter keeps every
    // control of the panel, and any a control opens inside it, from writing while paused.
    qApp->installEventFilter(this);
}

void ControlPanel::addItem(QWidget* item) {
    // Items sit at the start of the cross axis: the top for a bottom panel, the left for a
    // right one.
    const Qt::Alignment start = m_placement == ControlsPlacement::bottom ? Qt::AlignTop : Qt::AlignLeft;
    m_itemLayout->insertWidget(m_itemLayout->count() - 1, item, 0, start);
    refresh();
}

bool ControlPanel::hasVisibleItem() const {
    for (int i = 0; i < m_itemLayout->count(); ++i) {
        const QWidget* item = m_itemLayout->itemAt(i)->widget();
        if (item && !item->isHidden()) return true;
    }
    return false;
}

void ControlPanel::refresh() { setVisible(hasVisibleItem()); }

void ControlPanel::setRunning(bool running) {
    m_running = running;
    m_veil->setGeometry(rect());
    m_veil->setVisible(!running);
    m_veil->raise();
    if (!running) {
        // A control that had the keyboard focus must not take keys while paused.
        QWidget* focused = QApplication::focusWidget();
        if (focused && isAncestorOf(focused)) focused->clearFocus();
        // The veil swallows the release of a button held now, so end its press here.
        for (MomentaryButton* button : findChildren<MomentaryButton*>()) button->cancel();
    }
}

void ControlPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_veil->setGeometry(rect());
}

bool ControlPanel::eventFilter(QObject* watched, QEvent* event) {
    if (m_running || !watched->isWidgetType() || !isInputEvent(event->type())) return false;
    auto* widget = static_cast<QWidget*>(watched);
    return widget == this || isAncestorOf(widget);
}

}  // namespace corvane
