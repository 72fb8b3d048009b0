#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "core/shared_memory/shared_memory.h"
#include "simulations/kit/shell/frame_ticker.h"
#include "simulations/kit/shell/menu_icons.h"
#include "simulations/kit/sim_clock.h"
#include "simulations/kit/simulation_model.h"

class QHBoxLayout;

namespace corvane {

class AppWindow;
class ControlPanel;
class SceneImages;
class SceneView;
class SimMenuBar;
class SimScope;
class SimulationModule;
class SlotInspector;

// The whole content of a running simulation window: the menu bar, the scene and the control
// panel, and on the right, while the user wants it, the slot inspector. It owns the frame
// callback that feeds the model's clock, and the user's choices from the menu bar: run or
// pause, restart, speed, always on top, manual controls, the inspector (F2), exit.
class SimShell : public QWidget {
    Q_OBJECT

public:
    // The shell keeps the block alive as long as the model that reads it. Panel pictures are
    // read from below `assetRoot`, as the scene's were. `now` replaces the frame clock
    // (tests); by default frames come at the display's rate in real time.
    SimShell(const SimulationModule& module, std::shared_ptr<SharedMemory> memory,
             std::unique_ptr<SimulationModel> model, std::shared_ptr<const SceneImages> images,
             const MenuIcons& icons, const QString& assetRoot, AppWindow* window, QWidget* parent = nullptr,
             FrameTicker::TimeSource now = {});
    ~SimShell() override;

    SimulationModel& model() const { return *m_model; }
    SimClock& clock();
    FrameTicker& frameTicker() const { return *m_ticker; }

    bool isRunning() const { return m_running; }
    bool manualControlsShown() const { return m_manualShown; }
    bool isAlwaysOnTop() const { return m_alwaysOnTop; }
    int speedIndex() const { return m_speedIndex; }
    bool isInspectorShown() const { return m_inspectorShown; }
    // Null until the inspector is first opened: a window that never shows it never builds it.
    SlotInspector* inspector() const { return m_inspector; }
    // The simulated time since the window opened: the frames' time times the speed of each.
    Micros simulatedTime() const { return m_simulated; }

    // Opens or closes the inspector as the File menu's item and F2 do, remembering the choice
    // for this simulation.
    void toggleInspector();

private:
    void onFrame(Micros sinceStart);
    Micros timeForThisFrame();
    void setSpeed(int index);
    void toggleRunning();
    void restart();
    void toggleOnTop();
    void toggleManualControls();
    void exit();
    void showModelState();
    void restoreInspector();
    void setInspectorShown(bool shown);

    const SimulationModule& m_module;
    // Declared before the model: members go in reverse order, so the model never outlives
    // the block it reads.
    std::shared_ptr<SharedMemory> m_memory;
    std::unique_ptr<SimulationModel> m_model;
    std::shared_ptr<const SceneImages> m_images;
    AppWindow* m_window;
    std::optional<SimClock> m_clock;
    SimulationModel::ListenerId m_listener = 0;

    FrameTicker* m_ticker = nullptr;
    SimScope* m_scope = nullptr;
    SimMenuBar* m_menuBar = nullptr;
    SceneView* m_sceneView = nullptr;
    ControlPanel* m_panel = nullptr;
    QWidget* m_manualControls = nullptr;
    // The row below the divider: the scene and panel, then the inspector when built.
    QHBoxLayout* m_belowBar = nullptr;
    SlotInspector* m_inspector = nullptr;
    // Kept for the inspector's highlights, so tests move both clocks together.
    FrameTicker::TimeSource m_now;

    Micros m_lastElapsed{0};
    // Time since earlier frames not yet handed to the clock (see timeForThisFrame).
    Micros m_owed{0};
    Micros m_simulated{0};
    bool m_running = true;
    bool m_manualShown = true;
    bool m_alwaysOnTop = false;
    int m_speedIndex;
    bool m_inspectorShown = false;
    // Set once the user switched the inspector, so a late answer of the settings store does
    // not undo their choice.
    bool m_inspectorSwitched = false;
};

}  // namespace corvane
