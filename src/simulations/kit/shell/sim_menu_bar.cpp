/*
 * Builds the simulation window's menu bar. It holds a sideways-scrolling row of buttons (file
 * menu, manual controls, restart, run, always on top), a speed group made of a gauge, a slider and
 * a value label, and a hidden error indicator. The bar only emits signals for clicks, menu actions
 * and speed changes. The shell feeds state back through the setters, which change icons, labels,
 * highlights and check marks. Resizing across compactBelowWidth switches the buttons to their
 * icon-only form and narrows the slider.
 */
#include "simulations/kit/shell/sim_menu_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

#include "core/l10n/app_localizations.h"
#include "simulations/kit/shell/menu_button.h"
#include "simulations/kit/shell/sim_speed.h"

namespace corvane {
namespace {

constexpr int fileMenuItemHeight = 48;
constexpr int speedSliderWidth = 140;
constexpr int compactSpeedSliderWidth = 100;
constexpr int speedLabelWidth = 40;
constexpr int speedometerHeight = 18;

// The buttons scroll sideways when the window is too narrow for them; a mouse wheel turns
// them too, since there is no room for a scroll bar in the bar's height.
class SidewaysScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void wheelEvent(QWheelEvent* event) override {
        const QPoint delta = event->angleDelta();
        QScrollBar* bar = horizontalScrollBar();
        // A horizontal wheel delta is preferred over a vertical one. One standard notch of 120
        // moves the row 30 pixels, and subtracting it makes wheeling up scroll toward the start.
        bar->setValue(bar->value() - (delta.x() != 0 ? delta.x() : delta.y()) / 4);
        // The event is accepted so the wheel does not also reach the parent.
        event->accept();
    }
};

// A small gauge drawn in black at 54 %, the speed group's mark.
class Speedometer : public QWidget {
public:
    explicit Speedometer(QWidget* parent) : QWidget(parent) {
        // The widget is 22 by 18: the dial plus room for its round pen caps.
        setFixedSize(speedometerHeight + 4, speedometerHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink(0, 0, 0, 138);
        const QRectF dial(3, 3, speedometerHeight - 2, speedometerHeight - 2);
        painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
        // Qt angles are in sixteenths of a degree, counter-clockwise from three o'clock. Starting
        // at −30° and sweeping 240° draws an arc over the top that leaves a 120° gap at the
        // bottom.
        painter.drawArc(dial, -30 * 16, 240 * 16);
        const QPointF centre = dial.center();
        // Widget y grows downward, so −45° points the needle up and to the right; its length is 16
        // / 2 − 2 = 6.
        const double angle = qDegreesToRadians(-45.0);
        const double radius = dial.width() / 2 - 2;
        painter.drawLine(centre, centre + QPointF(radius * std::cos(angle), radius * std::sin(angle)));
        painter.setBrush(ink);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(centre, 1.8, 1.8);
    }
};

}  // namespace

SimMenuBar::SimMenuBar(const MenuIcons& icons, QWidget* parent) : QWidget(parent), m_icons(icons) {
    setObjectName(QStringLiteral("sim-menu-bar"));
    setFixedHeight(MenuButton::barHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch factor of 1 gives all spare width to the button row, while the speed group and
    // error indicator keep their natural size.
    layout->addWidget(buildButtons(), 1);
    layout->addWidget(buildSpeedGroup());
    layout->addWidget(buildErrorIndicator());
    // This applies the full form and the slider's width. It must run after the build calls above,
    // since it touches those buttons and the slider.
    setCompact(false);
}

QWidget* SimMenuBar::buildButtons() {
    const AppLocalizations& texts = AppLocalizations::current();
    m_buttonArea = new SidewaysScrollArea(this);
    m_buttonArea->setFrameShape(QFrame::NoFrame);
    m_buttonArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_buttonArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_buttonArea->setWidgetResizable(true);
    m_buttonArea->viewport()->setAutoFillBackground(false);

    auto* group = new QWidget(m_buttonArea);
    group->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_fileButton = new MenuButton(QPixmap(), texts.fileMenu, group);
    m_fileButton->setObjectName(QStringLiteral("sim-menu-file"));
    m_fileMenu = new QMenu(m_fileButton);
    m_fileMenu->setObjectName(QStringLiteral("sim-file-menu"));
    m_fileMenu->setStyleSheet(QStringLiteral("QMenu::item { min-height: %1px; padding: 0 24px 0 16px; }")
                                  .arg(fileMenuItemHeight));
    // The inspector's switch works from anywhere in the window, so its key lives on the bar,
    // which is always shown, and not only in the menu.
    m_inspectorAction = m_fileMenu->addAction(texts.showSlots);
    m_inspectorAction->setObjectName(QStringLiteral("sim-menu-inspector"));
    m_inspectorAction->setCheckable(true);
    m_inspectorAction->setShortcut(QKeySequence(Qt::Key_F2));
    // Adding the action to the bar as well as to the menu, with window context, lets F2 fire while
    // the menu is closed.
    m_inspectorAction->setShortcutContext(Qt::WindowShortcut);
    addAction(m_inspectorAction);
    connect(m_inspectorAction, &QAction::triggered, this, [this] {
        // The shell decides; the check mark follows what it reports back.
        m_inspectorAction->setChecked(!m_inspectorAction->isChecked());
        Q_EMIT inspectorToggled();
    });
    m_fileMenu->addSeparator();
    QAction* exitAction = m_fileMenu->addAction(texts.exit);
    exitAction->setObjectName(QStringLiteral("sim-menu-exit"));
    connect(exitAction, &QAction::triggered, this, &SimMenuBar::exitRequested);
    connect(m_fileButton, &MenuButton::clicked, this,
            [this] { m_fileMenu->popup(m_fileButton->mapToGlobal(QPoint(0, m_fileButton->height()))); });
    row->addWidget(m_fileButton);

    m_manualButton = new MenuButton(m_icons.manualControl, texts.manualControl, group);
    m_manualButton->setObjectName(QStringLiteral("sim-menu-manual"));
    connect(m_manualButton, &MenuButton::clicked, this, &SimMenuBar::manualControlsToggled);
    row->addWidget(m_manualButton);

    m_restartButton = new MenuButton(m_icons.restart, texts.restartSim, group);
    m_restartButton->setObjectName(QStringLiteral("sim-menu-restart"));
    connect(m_restartButton, &MenuButton::clicked, this, &SimMenuBar::restartRequested);
    row->addWidget(m_restartButton);

    m_runButton = new MenuButton(m_icons.stop, texts.stopSim, group);
    m_runButton->setObjectName(QStringLiteral("sim-menu-run"));
    connect(m_runButton, &MenuButton::clicked, this, &SimMenuBar::runningToggled);
    row->addWidget(m_runButton);

    m_onTopButton = new MenuButton(m_icons.onTop, texts.alwaysOnTop, group);
    m_onTopButton->setObjectName(QStringLiteral("sim-menu-ontop"));
    connect(m_onTopButton, &MenuButton::clicked, this, &SimMenuBar::alwaysOnTopToggled);
    row->addWidget(m_onTopButton);
    row->addStretch();

    m_buttonArea->setWidget(group);
    return m_buttonArea;
}

QWidget* SimMenuBar::buildSpeedGroup() {
    auto* group = new QWidget(this);
    group->setObjectName(QStringLiteral("sim-speed-group"));
    group->setToolTip(AppLocalizations::current().animationSpeed);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(8, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new Speedometer(group));

    m_speedSlider = new QSlider(Qt::Horizontal, group);
    m_speedSlider->setObjectName(QStringLiteral("sim-speed"));
    // Slider positions are indices into simSpeeds, one step per speed.
    m_speedSlider->setRange(0, static_cast<int>(simSpeeds.size()) - 1);
    m_speedSlider->setSingleStep(1);
    m_speedSlider->setPageStep(1);
    m_speedSlider->setTickInterval(1);
    // The value is set before valueChanged is connected, so construction emits no
    // speedIndexChanged.
    m_speedSlider->setValue(normalSpeedIndex);
    m_speedSlider->setAccessibleName(AppLocalizations::current().animationSpeed);
    row->addWidget(m_speedSlider);

    // The label is filled here because the valueChanged handler is not yet connected.
    m_speedLabel = new QLabel(speedLabel(simSpeeds[normalSpeedIndex]), group);
    m_speedLabel->setObjectName(QStringLiteral("sim-speed-label"));
    m_speedLabel->setFixedWidth(speedLabelWidth);
    m_speedLabel->setAlignment(Qt::AlignCenter);
    QFont bold = m_speedLabel->font();
    bold.setBold(true);
    m_speedLabel->setFont(bold);
    row->addWidget(m_speedLabel);

    // This handler runs for drags, keys and setSpeedIndex alike, so a shell call that changes the
    // index also emits speedIndexChanged. The floating value is shown only while the handle is
    // held.
    connect(m_speedSlider, &QSlider::valueChanged, this, [this](int index) {
        m_speedLabel->setText(speedLabel(simSpeeds[index]));
        if (m_speedSlider->isSliderDown()) showSpeedValue();
        Q_EMIT speedIndexChanged(index);
    });
    connect(m_speedSlider, &QSlider::sliderPressed, this, &SimMenuBar::showSpeedValue);
    connect(m_speedSlider, &QSlider::sliderReleased, this, [] { QToolTip::hideText(); });
    return group;
}

// While the handle is dragged, the speed it would select floats above it.
void SimMenuBar::showSpeedValue() {
    QStyleOptionSlider option;
    option.initFrom(m_speedSlider);
    option.orientation = Qt::Horizontal;
    option.minimum = m_speedSlider->minimum();
    option.maximum = m_speedSlider->maximum();
    // The handle rectangle is computed from sliderPosition, which follows the drag, so the tooltip
    // tracks the handle under the pointer.
    option.sliderPosition = m_speedSlider->sliderPosition();
    option.sliderValue = m_speedSlider->value();
    const QRect handle =
        m_speedSlider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, m_speedSlider);
    // The tooltip is anchored 28 pixels above the handle's top, centred on it, in screen
    // coordinates.
    const QPoint anchor = m_speedSlider->mapToGlobal(QPoint(handle.center().x(), handle.top() - 28));
    QToolTip::showText(anchor, speedLabel(simSpeeds[m_speedSlider->sliderPosition()]), m_speedSlider);
}

QWidget* SimMenuBar::buildErrorIndicator() {
    m_errorIndicator = new QWidget(this);
    m_errorIndicator->setObjectName(QStringLiteral("sim-error"));
    auto* row = new QHBoxLayout(m_errorIndicator);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    auto* icon = new QLabel(m_errorIndicator);
    icon->setFixedSize(MenuButton::iconExtent, MenuButton::iconExtent);
    icon->setScaledContents(true);
    icon->setPixmap(m_icons.warning);
    row->addWidget(icon);
    auto* text = new QLabel(AppLocalizations::current().error, m_errorIndicator);
    text->setObjectName(QStringLiteral("sim-error-text"));
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    QPalette red = text->palette();
    red.setColor(QPalette::WindowText, QColor(Qt::red));
    text->setPalette(red);
    row->addWidget(text);
    // The indicator stays hidden until setErrorActive(true).
    m_errorIndicator->hide();
    return m_errorIndicator;
}

void SimMenuBar::setRunning(bool running) {
    m_running = running;
    const AppLocalizations& texts = AppLocalizations::current();
    // The run button shows what a click will do: stop while running, play while paused.
    m_runButton->setIconPixmap(running ? m_icons.stop : m_icons.play);
    m_runButton->setLabel(running ? texts.stopSim : texts.startSim);
}

void SimMenuBar::setManualControlsShown(bool shown) { m_manualButton->setHighlighted(shown); }

void SimMenuBar::setAlwaysOnTop(bool on) { m_onTopButton->setHighlighted(on); }

// Setting the current value emits nothing; a different value emits speedIndexChanged back through
// the handler above.
void SimMenuBar::setSpeedIndex(int index) { m_speedSlider->setValue(index); }

void SimMenuBar::setErrorActive(bool active) { m_errorIndicator->setVisible(active); }

void SimMenuBar::setInspectorShown(bool shown) { m_inspectorAction->setChecked(shown); }

void SimMenuBar::setCompact(bool compact) {
    m_compact = compact;
    // The file button is left out, so it keeps its label; it has no icon, and in compact form it
    // would draw nothing.
    for (MenuButton* button : {m_manualButton, m_restartButton, m_runButton, m_onTopButton})
        button->setCompact(compact);
    m_speedSlider->setFixedWidth(compact ? compactSpeedSliderWidth : speedSliderWidth);
}

void SimMenuBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // setCompact runs only when the side of the threshold changes, not on every resize.
    const bool compact = width() < compactBelowWidth;
    if (compact != m_compact) setCompact(compact);
}

}  // namespace corvane
