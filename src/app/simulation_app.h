#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/frame/app_window.h"
#include "core/platform/single_instance.h"
#include "core/shared_memory/shared_memory.h"
#include "core/storage/settings_store.h"
#include "simulations/kit/shell/frame_ticker.h"

namespace corvane {

// What the simulation start-up takes from the machine; the defaults are the real ones, and
// tests replace them.
struct SimulationEnvironment {
    std::function<std::shared_ptr<SettingsStore>()> openSettings;
    std::function<std::unique_ptr<SingleInstance>(std::string_view id)> acquireGuard;
    // Throws SharedMemoryException when the block cannot be created or mapped.
    std::function<std::unique_ptr<SharedMemory>(const std::string& mappingName)> openBlock;
    AppWindow::ScreenLister screens;
    // The folder holding "assets/images/...".
    QString assetRoot;
    // The shell's frame clock; empty for real time.
    FrameTicker::TimeSource now;

    static SimulationEnvironment real();
};

// Makes this process the window of simulation `id`: opens the window, takes the simulation's
// guard and block, builds the model, decodes the pictures and shows the shell. When it cannot
// (unknown id, already running, no block, a picture missing) the window shows why instead.
// Completes once the first screen is in the window, with that window; null if the user
// closed the window while the simulation was still loading.
QCoro::Task<AppWindow*> runSimulation(QString id, std::optional<QString> language,
                                      SimulationEnvironment environment = SimulationEnvironment::real());

}  // namespace corvane
