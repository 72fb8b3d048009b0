#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/environment.h"

namespace corvane {

enum class ToolKind { python, cpp };

// A tool that answered "--version": its executable as built from folder and name, and the
// first line of its answer.
struct ToolInfo {
    std::string path;
    std::string version;

    bool operator==(const ToolInfo&) const = default;
};

// What a finished process printed and returned; texts in UTF-8.
struct ProcessResult {
    int exitCode = 0;
    std::string standardOutput;
    std::string standardError;
};

// Whose conventions the search follows. Windows: ";" between PATH entries, the stored PATH
// values of the registry, Dev-C++'s folders, ".exe" names, folders compared without regard
// to letter case. POSIX: ":" between entries, "python3"/"python" and "gcc"/"g++", nothing
// else.
enum class ToolSearchRules { windows, posix };

#ifdef _WIN32
inline constexpr ToolSearchRules nativeToolSearchRules = ToolSearchRules::windows;
#else
inline constexpr ToolSearchRules nativeToolSearchRules = ToolSearchRules::posix;
#endif

inline constexpr std::chrono::milliseconds toolAnswerLimit{10000};

// Whether `path` names a file, or a link (Windows places executable aliases of installed
// applications as reparse points that do not read as plain files).
bool fileOrAliasExists(const std::string& path);

// Starts `executable` directly (no shell) with `arguments` and this process's environment,
// collects both output streams (in the system's code page, handed back as UTF-8) and waits at
// most `limit` for it to end. Absent when it could not start or did not end in time; a
// process still running then is left running, only no longer waited for.
std::optional<ProcessResult> runWithTimeout(const std::string& executable, const std::vector<std::string>& arguments,
                                            std::chrono::milliseconds limit = toolAnswerLimit);

// Looks for Python 3 and the C/C++ compiler (gcc): the candidate folders come from PATH,
// from the PATH values stored in the registry and, for the compiler, from Dev-C++'s usual
// folders; the first candidate that answers "--version" in time, with exit code 0 and (for
// Python) a Python 3 version line, is the tool. The registry and the file system are read
// afresh by every search, so a tool installed since the launcher started is found.
class ToolchainChecker {
public:
    struct Operations {
        // The folders of the stored system and user PATH.
        std::function<std::vector<std::string>()> registryPathEntries;
        // The folder Dev-C++ was installed into, from its uninstall entry.
        std::function<std::optional<std::string>()> devCppInstallDir;
        std::function<bool(const std::string& path)> fileExists;
        std::function<std::optional<ProcessResult>(const std::string& executable,
                                                   const std::vector<std::string>& arguments)>
            run;

        // The machine's registry (a failing read gives nothing), file system and processes.
        static Operations system();
    };

    explicit ToolchainChecker(EnvironmentList environment, Operations operations = Operations::system(),
                              ToolSearchRules rules = nativeToolSearchRules);

    // The tool, or absent when no candidate answered as the tool. Blocks while candidates
    // run, one after the other; never fails for the tool's sake.
    std::optional<ToolInfo> find(ToolKind kind) const;

    // PATH's folders, then the registry's, without quotes, outer white space, empty entries
    // and repeats (on Windows, repeats in any letter case).
    std::vector<std::string> searchPath() const;
    // Where Dev-C++ keeps its compilers: bin folders under its installed folder and under
    // its default folders in the program-files folders. Empty under the POSIX rules.
    std::vector<std::string> devCppDirs() const;

    // The executable names tried for a kind, in order.
    static std::vector<std::string> executableNames(ToolKind kind, ToolSearchRules rules);

private:
    std::string join(const std::string& folder, const std::string& name) const;
    std::optional<std::string> versionLine(ToolKind kind, const std::string& candidate) const;

    EnvironmentList m_environment;
    Operations m_operations;
    ToolSearchRules m_rules;
};

}  // namespace corvane
