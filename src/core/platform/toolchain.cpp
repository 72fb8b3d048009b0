#include "core/platform/toolchain.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>

#include "core/platform/env_registry.h"

namespace corvane {
namespace {

// A version line of Python 3, as "python --version" prints it ("Python 3.12.1").
const std::regex& pythonVersion() {
    static const std::regex pattern(R"(^Python 3\.\d+)");
    return pattern;
}

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return pieces;
        start = end + 1;
    }
}

// The same folder written twice, as the system would see it.
std::string folderIdentity(const std::string& folder, ToolSearchRules rules) {
    return rules == ToolSearchRules::windows ? asciiLower(folder) : folder;
}

}  // namespace

ToolchainChecker::Operations ToolchainChecker::Operations::system() {
    return Operations{
        // A registry that cannot be read leaves the environment's PATH to search.
        .registryPathEntries =
            []() -> std::vector<std::string> {
            try {
                return env_registry::registryPathEntries();
            } catch (...) {
                return {};
            }
        },
        .devCppInstallDir =
            []() -> std::optional<std::string> {
            try {
                return env_registry::devCppInstallDir();
            } catch (...) {
                return std::nullopt;
            }
        },
        .fileExists = fileOrAliasExists,
        .run = [](const std::string& executable,
                  const std::vector<std::string>& arguments) { return runWithTimeout(executable, arguments); },
    };
}

ToolchainChecker::ToolchainChecker(EnvironmentList environment, Operations operations, ToolSearchRules rules)
    : m_environment(std::move(environment)), m_operations(std::move(operations)), m_rules(rules) {}

std::vector<std::string> ToolchainChecker::executableNames(ToolKind kind, ToolSearchRules rules) {
    if (rules == ToolSearchRules::windows) {
        return kind == ToolKind::python ? std::vector<std::string>{"python.exe", "py.exe"}
                                        : std::vector<std::string>{"gcc.exe", "g++.exe"};
    }
    return kind == ToolKind::python ? std::vector<std::string>{"python3", "python"}
                                    : std::vector<std::string>{"gcc", "g++"};
}

std::string ToolchainChecker::join(const std::string& folder, const std::string& name) const {
    if (m_rules == ToolSearchRules::posix) return folder.ends_with('/') ? folder + name : folder + '/' + name;
    const bool endsInSeparator = folder.ends_with('\\') || folder.ends_with('/');
    return endsInSeparator ? folder + name : folder + '\\' + name;
}

std::optional<ToolInfo> ToolchainChecker::find(ToolKind kind) const {
    std::vector<std::string> folders = searchPath();
    if (kind == ToolKind::cpp) {
        // Kept even when PATH named the same folder: the search stops at the first hit anyway.
        const std::vector<std::string> devCpp = devCppDirs();
        folders.insert(folders.end(), devCpp.begin(), devCpp.end());
    }
    // Every folder is tried with the first name before the second name is tried anywhere.
    for (const std::string& name : executableNames(kind, m_rules)) {
        for (const std::string& folder : folders) {
            const std::string candidate = join(folder, name);
            if (!m_operations.fileExists(candidate)) continue;
            if (std::optional<std::string> version = versionLine(kind, candidate)) {
                return ToolInfo{.path = candidate, .version = std::move(*version)};
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> ToolchainChecker::versionLine(ToolKind kind, const std::string& candidate) const {
    const std::optional<ProcessResult> result = m_operations.run(candidate, {"--version"});
    if (!result || result->exitCode != 0) return std::nullopt;
    // Older Pythons print their version on the error stream only, hence both, trimmed
    // together before the first line is taken.
    const std::string output = trimmed(result->standardOutput + '\n' + result->standardError);
    const std::string firstLine = trimmed(std::string_view(output).substr(0, output.find('\n')));
    if (firstLine.empty()) return std::nullopt;
    if (kind == ToolKind::python && !std::regex_search(firstLine, pythonVersion())) return std::nullopt;
    return firstLine;
}

std::vector<std::string> ToolchainChecker::searchPath() const {
    const bool windows = m_rules == ToolSearchRules::windows;
    // Windows treats names in any letter case as one variable; where a snapshot still
    // holds several, the last one is the one the system would use.
    std::optional<std::string> path;
    for (const auto& [name, value] : m_environment) {
        if (windows ? asciiLower(name) == "path" : name == "PATH") path = value;
    }
    std::vector<std::string> raw = path ? split(*path, windows ? ';' : ':') : std::vector<std::string>{};
    const std::vector<std::string> stored = m_operations.registryPathEntries ? m_operations.registryPathEntries()
                                                                             : std::vector<std::string>{};
    raw.insert(raw.end(), stored.begin(), stored.end());

    std::vector<std::string> folders;
    std::set<std::string> seen;
    for (std::string entry : raw) {
        // Installers sometimes quote a folder with spaces; Windows itself reads through the
        // quotes. On Linux a quote is part of the name, and spaces may be too.
        if (windows) {
            std::erase(entry, '"');
            entry = trimmed(entry);
        }
        if (entry.empty()) continue;
        if (!seen.insert(folderIdentity(entry, m_rules)).second) continue;
        folders.push_back(std::move(entry));
    }
    return folders;
}

std::vector<std::string> ToolchainChecker::devCppDirs() const {
    if (m_rules != ToolSearchRules::windows) return {};
    std::vector<std::string> bases;
    const auto addBase = [&bases](std::string folder) {
        if (std::find(bases.begin(), bases.end(), folder) == bases.end()) bases.push_back(std::move(folder));
    };
    if (m_operations.devCppInstallDir) {
        if (std::optional<std::string> installed = m_operations.devCppInstallDir()) addBase(std::move(*installed));
    }
    std::vector<std::string> programFiles;
    for (const char* name : {"programfiles(x86)", "programfiles"}) {
        std::optional<std::string> folder = firstVariableIgnoringCase(m_environment, name);
        if (folder && std::find(programFiles.begin(), programFiles.end(), *folder) == programFiles.end()) {
            programFiles.push_back(std::move(*folder));
        }
    }
    for (const std::string& folder : programFiles) {
        addBase(join(folder, "Dev-Cpp"));
        addBase(join(join(folder, "Embarcadero"), "Dev-Cpp"));
    }
    std::vector<std::string> dirs;
    for (const std::string& base : bases) {
        for (const char* compiler : {"MinGW64", "MinGW32", "TDM-GCC-64"}) dirs.push_back(join(join(base, compiler), "bin"));
    }
    return dirs;
}

}  // namespace corvane
