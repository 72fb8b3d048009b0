#include "core/platform/vscode.h"

#include <QFileInfo>

#include "core/platform/detached_process.h"

namespace corvane {
namespace {

QString trimmedEntry(const QString& entry) { return entry.trimmed(); }

}  // namespace

VsCodeLauncher::VsCodeLauncher(EnvironmentList environment, FileTest isFile, Starter start, PathStyle style)
    : m_environment(std::move(environment)), m_isFile(std::move(isFile)), m_start(std::move(start)), m_style(style) {}

std::optional<QString> VsCodeLauncher::envVar(const QString& name) const {
    const std::optional<std::string> value = firstVariableIgnoringCase(m_environment, name.toStdString());
    if (!value) return std::nullopt;
    return QString::fromStdString(*value);
}

QString VsCodeLauncher::join(const QString& folder, const QString& name) const {
    const QChar separator = path_rules::separator(m_style);
    const bool endsInSeparator =
        folder.endsWith(separator) || (m_style == PathStyle::windows && folder.endsWith(QLatin1Char('/')));
    return endsInSeparator ? folder + name : folder + separator + name;
}

std::optional<QString> VsCodeLauncher::find() const {
    return m_style == PathStyle::windows ? findWindows() : findPosix();
}

std::optional<QString> VsCodeLauncher::findWindows() const {
    const QString installFolder = QStringLiteral("Microsoft VS Code");
    const QString executable = QStringLiteral("Code.exe");
    QStringList candidates;
    // The per-user installation first: the installer's default, and the one the user chose
    // when both exist.
    if (const auto local = envVar(QStringLiteral("LOCALAPPDATA"))) {
        candidates << join(join(join(*local, QStringLiteral("Programs")), installFolder), executable);
    }
    for (const QString variable : {QStringLiteral("ProgramFiles"), QStringLiteral("ProgramFiles(x86)")}) {
        if (const auto folder = envVar(variable)) candidates << join(join(*folder, installFolder), executable);
    }
    for (const QString& candidate : candidates) {
        if (m_isFile(candidate)) return candidate;
    }

    // Elsewhere, its "bin" folder on PATH holds code.cmd; the program itself is one folder up.
    for (const QString& raw : envVar(QStringLiteral("PATH")).value_or(QString()).split(QLatin1Char(';'))) {
        const QString entry = trimmedEntry(raw);
        if (entry.isEmpty()) continue;
        const QString script = join(entry, QStringLiteral("code.cmd"));
        if (!m_isFile(script)) continue;
        QString folder = path_rules::normalize(entry, m_style);
        const qsizetype last = folder.lastIndexOf(path_rules::separator(m_style));
        const QString program = last > 0 ? join(folder.left(last), executable) : QString();
        if (!program.isEmpty() && m_isFile(program)) return program;
        return script;
    }
    return std::nullopt;
}

std::optional<QString> VsCodeLauncher::findPosix() const {
    for (const QString& entry : envVar(QStringLiteral("PATH")).value_or(QString()).split(QLatin1Char(':'))) {
        if (entry.isEmpty()) continue;
        const QString candidate = join(entry, QStringLiteral("code"));
        if (m_isFile(candidate)) return candidate;
    }
    // The Microsoft package and the snap put it here even when PATH does not lead there.
    for (const QString candidate : {QStringLiteral("/usr/share/code/code"), QStringLiteral("/snap/bin/code")}) {
        if (m_isFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> VsCodeLauncher::startDetached(const QString& executable, const QStringList& arguments) const {
    std::vector<std::string> texts;
    for (const QString& argument : arguments) texts.push_back(argument.toStdString());
    return m_start(executable.toStdString(), texts, executable.toLower().endsWith(QStringLiteral(".cmd")));
}

QCoro::Task<VsCodeOpenOutcome> VsCodeLauncher::open(QString folder) const {
    const std::optional<QString> executable = find();
    if (!executable) co_return VsCodeOpenOutcome{VsCodeOpenResult::notInstalled, std::nullopt};
    if (const std::optional<std::string> refusal = startDetached(*executable, {folder})) {
        co_return VsCodeOpenOutcome{VsCodeOpenResult::failed, QString::fromStdString(*refusal)};
    }
    co_return VsCodeOpenOutcome{VsCodeOpenResult::opened, std::nullopt};
}

VsCodeLauncher::FileTest VsCodeLauncher::systemFileTest() {
    return [](const QString& path) {
        const QFileInfo info(path);
        // Linux: a file PATH could not run is no editor either.
        return info.isFile() && (nativePathStyle == PathStyle::windows || info.isExecutable());
    };
}

std::optional<std::string> shellCommandLine(const std::string& script, const std::vector<std::string>& arguments) {
    // Inside quotes the shell still expands "%name%"; a quote would end the quoting. Neither
    // can be escaped there, so such an argument is refused rather than run as a command.
    std::string inner = '"' + script + '"';
    for (const std::string& argument : arguments) {
        if (argument.find_first_of("%\"\r\n") != std::string::npos) return std::nullopt;
        inner += " \"" + argument + '"';
    }
    // /d: no AutoRun commands; /s /c: the outer quotes are removed and the rest run as it is.
    return "/d /s /c \"" + inner + '"';
}

VsCodeLauncher::Starter VsCodeLauncher::systemStarter() {
    return [](const std::string& program, const std::vector<std::string>& arguments,
              bool throughShell) -> std::optional<std::string> {
#ifdef _WIN32
        if (throughShell) {
            const std::optional<std::string> shellArguments = shellCommandLine(program, arguments);
            if (!shellArguments) return "the folder name cannot be handed to the command shell";
            const std::string shell = firstVariableIgnoringCase(environmentList(), "ComSpec")
                                          .value_or(firstVariableIgnoringCase(environmentList(), "SystemRoot")
                                                        .value_or("C:\\Windows") + "\\System32\\cmd.exe");
            return startDetachedCommandLine(shell, '"' + shell + "\" " + *shellArguments);
        }
#else
        // Linux has no .cmd files; a shell script named so would run by its own first line.
        (void)throughShell;
#endif
        return startDetachedProcess(program, arguments);
    };
}

}  // namespace corvane
