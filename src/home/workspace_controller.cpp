/*
 * Holds the project folder and language choice, reads them from settings, and runs a creation.
 * create marks the controller busy and hands off to runCreation, which fetches the manifest and
 * downloads the chosen languages while reporting progress. Only a complete download stores the
 * folder and choices. Every change of state, including each progress step, emits changed so that
 * watchers can follow it.
 */
#include "home/workspace_controller.h"

#include <exception>
#include <utility>

#include "core/storage/settings_keys.h"

namespace corvane {

WorkspaceController::WorkspaceController(LibraryService& library, SettingsStore& settings, QObject* parent)
    : QObject(parent), m_library(library), m_settings(settings) {}

// Each read waits for the one before it. A missing bool reads as false, and changed fires once,
// after all three values are set.
QCoro::Task<> WorkspaceController::load() {
    m_path = co_await m_settings.getString(SettingsKeys::workspacePath());
    m_cpp = (co_await m_settings.getBool(SettingsKeys::workspaceCpp())).value_or(false);
    m_python = (co_await m_settings.getBool(SettingsKeys::workspacePython())).value_or(false);
    Q_EMIT changed();
}

void WorkspaceController::setCpp(bool value) {
    m_cpp = value;
    Q_EMIT changed();
}

void WorkspaceController::setPython(bool value) {
    m_python = value;
    Q_EMIT changed();
}

QCoro::Task<WorkspaceOutcome> WorkspaceController::create(QString folder) {
    m_busy = true;
    // The counters are reset before the first changed, so a watcher never shows the previous
    // creation's counts while busy.
    m_done = 0;
    m_total = 0;
    Q_EMIT changed();
    // Whatever ends the creation, the controller is no longer busy afterwards.
    std::exception_ptr failure;
    std::optional<WorkspaceOutcome> outcome;
    try {
        outcome = co_await runCreation(std::move(folder));
    } catch (...) {
        failure = std::current_exception();
    }
    m_busy = false;
    Q_EMIT changed();
    // outcome is empty exactly when failure is set, so the dereference below is reached only after
    // a value was stored.
    if (failure) std::rethrow_exception(failure);
    co_return std::move(*outcome);
}

QCoro::Task<WorkspaceOutcome> WorkspaceController::runCreation(QString folder) {
    std::optional<LibraryManifest> manifest;
    std::optional<ManifestException> refused;
    try {
        manifest = co_await m_library.fetchManifest();
    } catch (const ManifestException& exception) {
        refused = exception;
    }
    // A refusal ends the creation before anything is downloaded. Any other exception from
    // fetchManifest passes on through create.
    if (refused) co_return WorkspaceManifestFailed{refused->error(), refused->serverMessage()};

    // The choice as it stands now: the panel keeps it fixed while the creation runs.
    const LibraryLanguages languages{m_cpp, m_python};
    DownloadReport report =
        co_await m_library.download(std::move(*manifest), languages, folder, [this](int done, int total) {
            m_done = done;
            m_total = total;
            Q_EMIT changed();
        });
    if (!report.ok()) co_return WorkspaceDownloadFailed{std::move(report)};

    // Set in memory before the settings are written, so isReady is already true when create emits
    // its final changed.
    m_path = folder;
    co_await save(std::move(folder), languages.cpp, languages.python);
    co_return WorkspaceCreated{};
}

QCoro::Task<> WorkspaceController::save(QString folder, bool cpp, bool python) {
    co_await m_settings.setString(SettingsKeys::workspacePath(), std::move(folder));
    co_await m_settings.setBool(SettingsKeys::workspaceCpp(), cpp);
    co_await m_settings.setBool(SettingsKeys::workspacePython(), python);
}

}  // namespace corvane
