#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/frame/app_window.h"
#include "core/storage/settings_store.h"
#include "home/home_services.h"
#include "home/simulation_entry.h"

namespace corvane {

// What the launcher start-up takes from the machine; the defaults are the real ones, and
// tests replace them.
struct MainAppEnvironment {
    std::function<std::shared_ptr<SettingsStore>()> openSettings;
    AppWindow::ScreenLister screens;
    // Builds the service bundle once the window is open; `closeWindow` closes that window.
    std::function<HomeServices(std::shared_ptr<SettingsStore> settings, std::function<void()> closeWindow)> services;
    // The folder holding "assets/images/...".
    QString assetRoot;

    static MainAppEnvironment real();
};

// The simulations as the launcher offers them: room, garage, elevator, self-driving.
std::vector<SimulationEntry> launcherSimulations();

// Makes this process the launcher: opens the main window in the language of the command
// line (else the stored one, else Turkish), builds the services and the controllers, starts
// the start-up tasks without waiting for them, and shows the home screen. Completes with the
// window once the home screen is in it; null if the window was closed before.
QCoro::Task<AppWindow*> runMainApp(std::optional<QString> language,
                                   MainAppEnvironment environment = MainAppEnvironment::real());

}  // namespace corvane
