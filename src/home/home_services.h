#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "core/config/endpoints.h"
#include "core/net/api_client.h"
#include "core/net/docvid_service.h"
#include "core/config/app_version.h"
#include "core/net/library_service.h"
#include "core/net/update_service.h"
#include "core/platform/sim_launcher.h"
#include "core/platform/toolchain.h"
#include "core/platform/vscode.h"
#include "core/storage/settings_store.h"
#include "home/picture_loader.h"

namespace corvane {

// The launcher's shared services and the operations that touch the machine, built once at
// start and never changed. Screens reach the platform only through this bundle, so tests
// hand the screens a bundle of their own.
struct HomeServices {
    // The service host's addresses: its base, the web documents, the link redirects.
    Endpoints endpoints = Endpoints::configured();
    std::shared_ptr<ApiClient> api;
    std::shared_ptr<DocVidService> docVid;
    std::shared_ptr<LibraryService> libraries;
    std::shared_ptr<SettingsStore> settings;
    std::shared_ptr<SimLauncher> launcher;
    // Showcase pictures from the network, with their disk cache.
    std::shared_ptr<PictureLoader> pictures;

    // Opens an address in the user's browser (a folder's file URL in the file browser);
    // true when the system took it.
    std::function<QCoro::Task<bool>(QUrl url)> openUrl;
    // The system's folder picker with `confirmLabel` on its confirm button; nothing when cancelled.
    std::function<QCoro::Task<std::optional<QString>>(QString confirmLabel)> pickFolder;
    // "corvane_update" in the system's temporary folder; not created here.
    std::function<QCoro::Task<QString>()> updateFolder;
    // Closes the launcher's window the way its close button does.
    std::function<QCoro::Task<>()> closeWindow;
    // Opens a folder in the code editor (Visual Studio Code).
    std::function<QCoro::Task<VsCodeOpenOutcome>(QString folder)> openInEditor;
    // Looks for Python 3 or the C/C++ compiler on this machine; absent when not found.
    std::function<QCoro::Task<std::optional<ToolInfo>>(ToolKind kind)> findTool;

    // Whether a newer program exists, and the download of its installer.
    std::shared_ptr<UpdateService> updates;
    // The running program's version.
    AppVersion currentVersion = AppVersion::current();
    // Starts a downloaded installer silently, detached; fails when the system refuses.
    std::function<QCoro::Task<>(QString file)> launchInstaller;

    // The real services and operations. `simulationArguments` is the command line of a
    // simulation process; `closeMainWindow` closes the launcher's window.
    static HomeServices production(std::shared_ptr<SettingsStore> settings, SimLauncher::Arguments simulationArguments,
                                   std::function<void()> closeMainWindow);
};

}  // namespace corvane
