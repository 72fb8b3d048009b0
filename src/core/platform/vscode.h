#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/environment.h"
#include "core/platform/path_rules.h"

namespace corvane {

enum class VsCodeOpenResult { opened, notInstalled, failed };

struct VsCodeOpenOutcome {
    VsCodeOpenResult result = VsCodeOpenResult::failed;
    // The system's reason, with `failed` only.
    std::optional<QString> message;
};

// Finds Visual Studio Code and opens a folder in it. On Windows: the per-user and the
// machine-wide installation folders, then a "code.cmd" on PATH; on Linux: `code` on PATH,
// then the places the official packages put it.
class VsCodeLauncher {
public:
    using FileTest = std::function<bool(const QString& path)>;
    // Starts a program detached; `throughShell` runs it through the command shell. Returns the
    // system's reason when it refuses.
    using Starter = std::function<std::optional<std::string>(const std::string& program,
                                                             const std::vector<std::string>& arguments,
                                                             bool throughShell)>;

    VsCodeLauncher(EnvironmentList environment, FileTest isFile = systemFileTest(), Starter start = systemStarter(),
                   PathStyle style = nativePathStyle);

    // The editor's executable, or absent when it is not installed.
    std::optional<QString> find() const;
    // Starts the editor with the folder as its one argument; `opened` as soon as it started.
    QCoro::Task<VsCodeOpenOutcome> open(QString folder) const;

    // The value of the first variable whose name equals `name` in any letter case.
    std::optional<QString> envVar(const QString& name) const;
    // Starts `executable` detached: through the command shell exactly for a ".cmd" file,
    // which Windows cannot start by itself.
    std::optional<std::string> startDetached(const QString& executable, const QStringList& arguments) const;

    static FileTest systemFileTest();
    static Starter systemStarter();

private:
    std::optional<QString> findWindows() const;
    std::optional<QString> findPosix() const;
    QString join(const QString& folder, const QString& name) const;

    EnvironmentList m_environment;
    FileTest m_isFile;
    Starter m_start;
    PathStyle m_style;
};

// The command line that has the Windows command shell run `script` with `arguments`, each
// quoted for the shell. Absent when an argument holds a character the shell would act on
// even inside quotes ("%", a quote, a line break).
std::optional<std::string> shellCommandLine(const std::string& script, const std::vector<std::string>& arguments);

}  // namespace corvane
