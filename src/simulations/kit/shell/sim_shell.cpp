#include "simulations/kit/shell/sim_shell.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPointer>

#include <algorithm>
#include <cmath>

#include "app/frame/app_window.h"
#include "app/frame/theme.h"
#include "core/storage/settings_keys.h"
#include "simulations/kit/inspector/slot_inspector.h"
#include "simulations/kit/scene/scene_view.h"
#include "simulations/kit/shell/control_panel.h"
#include "simulations/kit/shell/sim_menu_bar.h"
#include "simulations/kit/shell/sim_speed.h"
#include "simulations/kit/sim_scope.h"
#include "simulations/kit/simulation_module.h"

namespace corvane {

SimShell::SimShell(const SimulationModule& module, std::shared_ptr<SharedMemory> memory,
                   std::unique_ptr<SimulationModel> model, std::shared_ptr<const SceneImages> images,
                   const MenuIcons& icons, const QString& assetRoot, AppWindow* window, QWidget* parent,
                   FrameTicker::TimeSource now)
    : QWidget(parent),
      m_module(module),
      m_memory(std::move(memory)),
      m_model(std::move(model)),
      m_images(std::move(images)),
      m_window(window),
      m_speedIndex(normalSpeedIndex) {
    setObjectName(QStringLiteral("sim-shell"));
    // The scope comes first: every control below finds the model through it.
    m_scope = new SimScope(*m_model, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_menuBar = new SimMenuBar(icons, this);
    layout->addWidget(m_menuBar);

    auto* divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, Theme::outline().lighter(160));
    divider->setPalette(line);
    layout->addWidget(divider);

    const ModuleDescriptor& descriptor = module.descriptor();
    const bool right = descriptor.controlsPlacement == ControlsPlacement::right;
    m_sceneView = new SceneView(module, *m_model, m_images, this);
    m_panel = new ControlPanel(descriptor.controlsPlacement, descriptor.panelExtent, this);
    m_manualControls = module.createManualControls(m_panel);
    if (m_manualControls) {
        m_manualControls->setObjectName(QStringLiteral("sim-manual-controls"));
        m_panel->addItem(m_manualControls);
    }
    if (QWidget* fixed = module.createFixedPanel(m_panel, assetRoot)) {
        if (fixed->objectName().isEmpty()) fixed->setObjectName(QStringLiteral("sim-panel"));
        m_panel->addItem(fixed);
    }
    // Scene and panel side by side or one above the other; the inspector, once built, goes
    // to the right of both, so opening it moves nothing of theirs.
    m_belowBar = new QHBoxLayout;
    m_belowBar->setContentsMargins(0, 0, 0, 0);
    m_belowBar->setSpacing(0);
    auto* content = new QBoxLayout(right ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    content->addWidget(m_sceneView, 1);
    content->addWidget(m_panel);
    m_belowBar->addLayout(content, 1);
    layout->addLayout(m_belowBar, 1);

    connect(m_menuBar, &SimMenuBar::exitRequested, this, &SimShell::exit);
    connect(m_menuBar, &SimMenuBar::manualControlsToggled, this, &SimShell::toggleManualControls);
    connect(m_menuBar, &SimMenuBar::restartRequested, this, &SimShell::restart);
    connect(m_menuBar, &SimMenuBar::runningToggled, this, &SimShell::toggleRunning);
    connect(m_menuBar, &SimMenuBar::alwaysOnTopToggled, this, &SimShell::toggleOnTop);
    connect(m_menuBar, &SimMenuBar::speedIndexChanged, this, &SimShell::setSpeed);
    connect(m_menuBar, &SimMenuBar::inspectorToggled, this, &SimShell::toggleInspector);
    m_menuBar->setManualControlsShown(m_manualShown);
    m_menuBar->setRunning(m_running);

    m_listener = m_model->addListener([this] { showModelState(); });
    showModelState();

    m_now = now;
    m_ticker = new FrameTicker(this, std::move(now));
    connect(m_ticker, &FrameTicker::frame, this, &SimShell::onFrame);
    m_ticker->start();
    restoreInspector();
}

SimShell::~SimShell() {
    m_ticker->stop();
    m_model->removeListener(m_listener);
    // Children (the scope, the scene, the controls) listen to the model and may touch the
    // block; they go first, before the members they point into.
    const QObjectList children = this->children();
    for (QObject* child : children) delete child;
}

SimClock& SimShell::clock() {
    if (!m_clock) {
        m_clock.emplace(m_model->tickers());
        m_clock->setSpeed(simSpeeds[m_speedIndex]);
    }
    return *m_clock;
}

void SimShell::onFrame(Micros sinceStart) {
    m_owed += sinceStart - m_lastElapsed;
    m_lastElapsed = sinceStart;
    const Micros handed = timeForThisFrame();
    m_owed -= handed;
    m_simulated += Micros(std::llround(static_cast<double>(handed.count()) * clock().speed()));
    if (clock().advance(handed) > 0) m_model->notifyListeners();
}

// At speed 1 or slower a frame hands the clock at most one period of the fastest ticker, so no
// frame runs two steps of one ticker back to back: a learner's program that polls the block then
// always has a moment between two steps to answer the first, such as stopping a door in the step
// after it reached its end. A frame late after a stall (a busy machine) leaves what it owes beyond
// that to the next frames, up to the clock's own catch-up allowance; the rest is dropped as the
// clock would drop it. Faster speeds hand everything over at once: several steps per frame are
// what they are.
Micros SimShell::timeForThisFrame() {
    const double speed = clock().speed();
    Micros shortest{0};
    for (SimTicker& ticker : m_model->tickers()) {
        const Micros period = ticker.period();
        if (period > Micros{0} && (shortest == Micros{0} || period < shortest)) shortest = period;
    }
    if (speed > 1.0 || shortest == Micros{0}) return m_owed;
    const Micros perStep{static_cast<Micros::rep>(static_cast<double>(shortest.count()) / speed)};
    m_owed = std::min(m_owed, perStep * SimClock::capFor(speed));
    return std::min(m_owed, perStep);
}

void SimShell::setSpeed(int index) {
    m_speedIndex = index;
    clock().setSpeed(simSpeeds[index]);
    m_menuBar->setSpeedIndex(index);
}

void SimShell::toggleRunning() {
    m_running = !m_running;
    if (m_running) {
        // The paused time is not owed: the clock starts afresh, as if the pause never was.
        m_lastElapsed = Micros{0};
        m_owed = Micros{0};
        clock().resetPhase();
        m_ticker->start();
    } else {
        m_ticker->stop();
    }
    m_menuBar->setRunning(m_running);
    m_panel->setRunning(m_running);
    m_sceneView->setInteractive(m_running);
}

void SimShell::restart() {
    m_model->reset();
    m_owed = Micros{0};
    clock().resetPhase();
    m_model->notifyListeners();
}

void SimShell::toggleOnTop() {
    const bool next = !m_alwaysOnTop;
    QPointer<SimShell> self(this);
    QCoro::connect(m_window->setAlwaysOnTop(next), this, [self, next] {
        if (!self) return;
        self->m_alwaysOnTop = next;
        self->m_menuBar->setAlwaysOnTop(next);
    });
}

void SimShell::toggleManualControls() {
    m_manualShown = !m_manualShown;
    if (m_manualControls) m_manualControls->setVisible(m_manualShown);
    m_panel->refresh();
    m_menuBar->setManualControlsShown(m_manualShown);
}

void SimShell::exit() {
    if (m_window) m_window->close();
}

void SimShell::showModelState() { m_menuBar->setErrorActive(m_module.errorActive(*m_model)); }

// The inspector comes back as the user left it in this simulation's last window.
void SimShell::restoreInspector() {
    if (!m_window) return;
    QPointer<SimShell> self(this);
    const QString key = SettingsKeys::slotInspector(QString::fromStdString(m_module.descriptor().id));
    QCoro::connect(m_window->settings().getBool(key), this, [self](std::optional<bool> open) {
        if (!self || self->m_inspectorSwitched || !open.value_or(false)) return;
        self->setInspectorShown(true);
    });
}

void SimShell::toggleInspector() {
    m_inspectorSwitched = true;
    const bool show = !m_inspectorShown;
    // The window grows by the panel's width and shrinks back, so the scene keeps its size; a
    // maximized or full-screen window has no width to give and the scene makes room instead.
    if (m_window && !(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        const int change = show ? SlotInspector::panelWidth : -SlotInspector::panelWidth;
        m_window->resize(m_window->width() + change, m_window->height());
    }
    setInspectorShown(show);
    if (m_window)
        m_window->settings().setBool(SettingsKeys::slotInspector(QString::fromStdString(m_module.descriptor().id)),
                                     show);
}

void SimShell::setInspectorShown(bool shown) {
    m_inspectorShown = shown;
    if (shown && !m_inspector) {
        m_inspector = new SlotInspector(m_module.descriptor().slotDescription, [this] { return m_simulated; },
                                        m_now, this);
        connect(m_inspector, &SlotInspector::closeRequested, this, &SimShell::toggleInspector);
        m_belowBar->addWidget(m_inspector);
    }
    if (m_inspector) m_inspector->setOpen(shown);
    m_menuBar->setInspectorShown(shown);
}

}  // namespace corvane
