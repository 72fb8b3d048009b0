#pragma once

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <variant>

#include "core/net/download_report.h"
#include "core/net/library_service.h"
#include "core/storage/settings_store.h"

namespace corvane {

// All files were written; the folder and the languages were saved.
struct WorkspaceCreated {};

// The manifest was not obtained or not verified; nothing was written.
struct WorkspaceManifestFailed {
    ManifestError error;
    std::optional<ServerMessage> serverMessage;  // only with ManifestError::rejected
};

// The manifest was accepted but not every file was written. What was written stays on
// disk; nothing was saved.
struct WorkspaceDownloadFailed {
    DownloadReport report;
};

using WorkspaceOutcome = std::variant<WorkspaceCreated, WorkspaceManifestFailed, WorkspaceDownloadFailed>;

// The learner's project folder and language choice, and the creation that fills the folder
// with the libraries. The choice is saved only together with a folder that really holds
// every library, so a restart never shows a project that is missing files.
class WorkspaceController : public QObject {
    Q_OBJECT
public:
    WorkspaceController(LibraryService& library, SettingsStore& settings, QObject* parent = nullptr);

    // Reads the saved folder and choices. The folder is not tested for existence.
    QCoro::Task<> load();
    void setCpp(bool value);
    void setPython(bool value);
    // Fetches a fresh manifest and downloads the chosen languages' files into `folder`
    // (as the folder picker gave it); saves folder and choices only when every file was
    // written. Failures other than the three outcomes pass on to the caller.
    QCoro::Task<WorkspaceOutcome> create(QString folder);

    const std::optional<QString>& path() const { return m_path; }
    bool cpp() const { return m_cpp; }
    bool python() const { return m_python; }
    // A project folder is known (and not empty).
    bool isReady() const { return m_path.has_value() && !m_path->isEmpty(); }
    bool busy() const { return m_busy; }
    // Files handled so far and files in all, of the running creation; their last values
    // stay afterwards but mean something only while busy.
    int done() const { return m_done; }
    int total() const { return m_total; }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<WorkspaceOutcome> runCreation(QString folder);
    QCoro::Task<> save(QString folder, bool cpp, bool python);

    LibraryService& m_library;
    SettingsStore& m_settings;
    std::optional<QString> m_path;
    bool m_cpp = false;
    bool m_python = false;
    bool m_busy = false;
    int m_done = 0;
    int m_total = 0;
};

}  // namespace corvane
