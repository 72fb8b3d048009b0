#include "simulations/kit/shell/sim_shell.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPointer>

#include <algorithm>

#include "app/frame/app_window.h"
#include "app/frame/theme.h"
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
    if (right) {
        auto* content = new QHBoxLayout;
        content->setSpacing(0);
        content->addWidget(m_sceneView, 1);
        content->addWidget(m_panel);
        layout->addLayout(content, 1);
    } else {
        layout->addWidget(m_sceneView, 1);
        layout->addWidget(m_panel);
    }

    connect(m_menuBar, &SimMenuBar::exitRequested, this, &SimShell::exit);
    connect(m_menuBar, &SimMenuBar::manualControlsToggled, this, &SimShell::toggleManualControls);
    connect(m_menuBar, &SimMenuBar::restartRequested, this, &SimShell::restart);
    connect(m_menuBar, &SimMenuBar::runningToggled, this, &SimShell::toggleRunning);
    connect(m_menuBar, &SimMenuBar::alwaysOnTopToggled, this, &SimShell::toggleOnTop);
    connect(m_menuBar, &SimMenuBar::speedIndexChanged, this, &SimShell::setSpeed);
    m_menuBar->setManualControlsShown(m_manualShown);
    m_menuBar->setRunning(m_running);

    m_listener = m_model->addListener([this] { showModelState(); });
    showModelState();

    m_ticker = new FrameTicker(this, std::move(now));
    connect(m_ticker, &FrameTicker::frame, this, &SimShell::onFrame);
    m_ticker->start();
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

}  // namespace corvane
