// The tool search: its folder lists under the Windows rules (pure logic, so checked on every
// machine), and the search itself against real stand-in processes in real folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <functional>
#include <set>
#include <thread>

#include "core/platform/env_registry.h"
#include "core/platform/toolchain.h"
#include "tool_folders.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::ToolFolders;
using Strings = std::vector<std::string>;

// A machine with nothing on it: no file exists and no program can run, so only the registry
// entries and devCpp folder passed here reach the search-path and folder logic.
ToolchainChecker::Operations noMachine(Strings registry = {}, std::optional<std::string> devCpp = std::nullopt) {
    return ToolchainChecker::Operations{
        .registryPathEntries = [registry] { return registry; },
        .devCppInstallDir = [devCpp] { return devCpp; },
        .fileExists = [](const std::string&) { return false; },
        .run = [](const std::string&, const Strings&) -> std::optional<ProcessResult> { return std::nullopt; },
    };
}

// One searchPath case: the environment and registry entries in, and the exact folder list expected
// under the given rules.
struct SearchPathCase {
    const char* name;
    ToolSearchRules rules;
    EnvironmentList environment;
    Strings registry;
    Strings expected;
};

TEST(ToolchainSearchPath, CleansJoinsAndDropsRepeats) {
    // Under Windows rules, entries lose surrounding white space and quotes, empty pieces go, and
    // repeats are compared ignoring case, though a trailing backslash still makes a different
    // folder. Registry entries come after PATH and add only unlisted folders, and of several
    // variables spelled PATH in any case the last wins. POSIX rules split on colons, read only
    // "PATH" exactly, and keep quotes and spaces as parts of names.
    const SearchPathCase cases[] = {
        {"quotes and letter case make one folder; a trailing separator another", ToolSearchRules::windows,
         {{"Path", "\"C:\\Python312\";c:\\python312;C:\\Python312\\"}}, {},
         {"C:\\Python312", "C:\\Python312\\"}},
        {"white space and empty pieces go", ToolSearchRules::windows, {{"PATH", " ; C:\\a ;;\t"}}, {}, {"C:\\a"}},
        {"registry entries follow and repeat nothing", ToolSearchRules::windows, {{"path", "C:\\a"}},
         {"c:\\A", "", "D:\\b", "\"D:\\B\""}, {"C:\\a", "D:\\b"}},
        {"of several PATH variables the last counts", ToolSearchRules::windows,
         {{"Path", "C:\\first"}, {"OTHER", "x"}, {"PATH", "C:\\second"}}, {}, {"C:\\second"}},
        {"no PATH at all leaves the registry", ToolSearchRules::windows, {{"HOME", "C:\\x"}}, {"C:\\stored"},
         {"C:\\stored"}},
        {"POSIX: colons, empty entries dropped, repeats compared exactly", ToolSearchRules::posix,
         {{"PATH", "/usr/bin::/bin:/usr/bin:/USR/BIN:"}}, {}, {"/usr/bin", "/bin", "/USR/BIN"}},
        {"POSIX: only PATH itself, quotes and spaces are part of names", ToolSearchRules::posix,
         {{"Path", "/ignored"}, {"PATH", "\"/q\": /s "}}, {}, {"\"/q\"", " /s "}},
    };
    for (const SearchPathCase& c : cases) {
        const ToolchainChecker checker(c.environment, noMachine(c.registry), c.rules);
        EXPECT_EQ(checker.searchPath(), c.expected) << c.name;
    }
}

// One devCppDirs case: the environment, the install folder the machine reports, and the base
// folders expected in order.
struct DevCppCase {
    const char* name;
    EnvironmentList environment;
    std::optional<std::string> installed;
    Strings bases;  // each expands to MinGW64, MinGW32 and TDM-GCC-64 bin folders
};

TEST(ToolchainDevCppDirs, InstalledFolderThenProgramFilesFolders) {
    // Program-files variables match ignoring case; the (x86) folder comes before the plain one,
    // and each gives a direct and a nested base. A base already listed, such as the install folder
    // or a second variable with the same value, is dropped: "C:\PF86\" joins to "C:\PF86\Dev-Cpp",
    // equal to the install folder.
    const DevCppCase cases[] = {
        {"installed folder first, then (x86) before the plain one",
         {{"ProgramFiles", "C:\\Program Files"}, {"ProgramFiles(x86)", "C:\\Program Files (x86)"}},
         "C:\\Dev-Cpp",
         {"C:\\Dev-Cpp", "C:\\Program Files (x86)\\Dev-Cpp", "C:\\Program Files (x86)\\Embarcadero\\Dev-Cpp",
          "C:\\Program Files\\Dev-Cpp", "C:\\Program Files\\Embarcadero\\Dev-Cpp"}},
        {"names in any letter case; an equal second folder counts once",
         {{"PROGRAMFILES(X86)", "C:\\PF"}, {"programfiles", "C:\\PF"}},
         std::nullopt,
         {"C:\\PF\\Dev-Cpp", "C:\\PF\\Embarcadero\\Dev-Cpp"}},
        {"the installed folder met again is not repeated",
         {{"ProgramFiles(x86)", "C:\\PF86\\"}},
         "C:\\PF86\\Dev-Cpp",
         {"C:\\PF86\\Dev-Cpp", "C:\\PF86\\Embarcadero\\Dev-Cpp"}},
        {"nothing known, nothing searched", {{"PATH", "C:\\x"}}, std::nullopt, {}},
    };
    for (const DevCppCase& c : cases) {
        const ToolchainChecker checker(c.environment, noMachine({}, c.installed), ToolSearchRules::windows);
        Strings expected;
        // Each expected base is expanded into its three bin folders in the fixed order the case
        // comment gives.
        for (const std::string& base : c.bases) {
            for (const char* compiler : {"\\MinGW64\\bin", "\\MinGW32\\bin", "\\TDM-GCC-64\\bin"}) {
                expected.push_back(base + compiler);
            }
        }
        EXPECT_EQ(checker.devCppDirs(), expected) << c.name;
    }
    // Under POSIX rules no devCpp folders are searched at all, whatever the environment and
    // machine report.
    const ToolchainChecker posix({{"ProgramFiles", "/pf"}}, noMachine({}, "/dev-cpp"), ToolSearchRules::posix);
    EXPECT_TRUE(posix.devCppDirs().empty());
}

// The search order under the Windows rules, with the machine replaced: which candidates
// are run, in which order, and which answer is taken.
TEST(ToolchainFind, EveryFolderWithTheFirstNameBeforeTheSecondAndDevCppLast) {
    std::vector<std::string> ran;
    // Only these paths exist. The result shows every folder is tried for the first name before any
    // folder for the second: "C:\early" holds only py.exe, so "C:\late\python.exe" is found and
    // run first and py.exe never runs.
    std::map<std::string, ProcessResult> answers{
        {"C:\\early\\py.exe", {0, "Python 3.11.0", ""}},
        {"C:\\late\\python.exe", {0, "  Python 3.12.1 \r\nmore", ""}},
        {"C:\\Dev\\MinGW64\\bin\\gcc.exe", {0, "gcc.exe (tdm64-1) 10.3.0\nCopyright", ""}},
    };
    ToolchainChecker::Operations operations = noMachine({}, "C:\\Dev");
    // fileExists admits only the answer keys, so run is called only for those paths and answers.at
    // always finds an entry.
    operations.fileExists = [&](const std::string& path) { return answers.contains(path); };
    operations.run = [&](const std::string& path, const Strings& arguments) -> std::optional<ProcessResult> {
        EXPECT_EQ(arguments, Strings{"--version"});
        ran.push_back(path);
        return answers.at(path);
    };
    const ToolchainChecker checker({{"Path", "C:\\early;C:\\late"}}, operations, ToolSearchRules::windows);

    // The version is trimmed and cut at its first line: "  Python 3.12.1 \r\nmore" gives "Python
    // 3.12.1".
    EXPECT_EQ(checker.find(ToolKind::python), (ToolInfo{"C:\\late\\python.exe", "Python 3.12.1"}));
    EXPECT_EQ(ran, Strings{"C:\\late\\python.exe"});
    // No PATH folder has a compiler, so the devCpp folders, searched last, answer from
    // MinGW64\bin, and only the first output line is kept.
    EXPECT_EQ(checker.find(ToolKind::cpp), (ToolInfo{"C:\\Dev\\MinGW64\\bin\\gcc.exe", "gcc.exe (tdm64-1) 10.3.0"}));
}

// ---- Real processes ----

// The stand-in's names under this machine's rules.
std::string pythonName() { return ToolchainChecker::executableNames(ToolKind::python, nativeToolSearchRules)[0]; }
std::string gccName() { return ToolchainChecker::executableNames(ToolKind::cpp, nativeToolSearchRules)[0]; }
// Windows starts only a program named with its extension.
std::string programName(const std::string& stem) {
    return nativeToolSearchRules == ToolSearchRules::windows ? stem + ".exe" : stem;
}

// Joins folders with the host's PATH separator and no leading or trailing one: {"a", "b"} gives
// "a:b" under POSIX rules.
std::string pathOf(const Strings& folders) {
    const char separator = nativeToolSearchRules == ToolSearchRules::windows ? ';' : ':';
    std::string path;
    for (const std::string& folder : folders) path += (path.empty() ? "" : std::string(1, separator)) + folder;
    return path;
}

// The real file test and processes, with the environment and the registry given.
ToolchainChecker::Operations realMachine(std::chrono::milliseconds limit, int* runs = nullptr) {
    // File tests and process starts stay real, while registry and devCpp lookups are emptied so
    // the host's own installs cannot enter the search.
    ToolchainChecker::Operations operations = ToolchainChecker::Operations::system();
    operations.registryPathEntries = [] { return Strings{}; };
    operations.devCppInstallDir = [] { return std::optional<std::string>(); };
    operations.run = [limit, runs](const std::string& path, const Strings& arguments) {
        // Every start is counted, including ones that fail or time out.
        if (runs) ++*runs;
        return runWithTimeout(path, arguments, limit);
    };
    return operations;
}

TEST(ToolchainProcesses, SkipsPython2FailingAndSilentCandidatesAndReadsTheErrorStream) {
    ToolFolders tools;
    // Folder order drives the result: "old" reports Python 2, "stub" exits 1 despite its output,
    // "silent" prints nothing, "missing" has no file, and "stderr" prints its version on standard
    // error and is the one taken; "later" is never reached.
    const Strings folders{
        tools.add("old", pythonName(), "out Python 2.7.18\n"),
        tools.add("stub", pythonName(), "out Python 3.12.1\nexit 1\n"),
        tools.add("silent", pythonName(), ""),
        tools.path("missing"),
        tools.add("stderr", pythonName(), "err Python 3.12.1\n"),
        tools.add("later", pythonName(), "out Python 3.13.0\n"),
    };
    int runs = 0;
    const ToolchainChecker checker({{"PATH", pathOf(folders)}}, realMachine(std::chrono::seconds(5), &runs));
    const std::optional<ToolInfo> found = checker.find(ToolKind::python);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->version, "Python 3.12.1");
    EXPECT_EQ(found->path, (fs::path(folders[4]) / pythonName()).string());
    // Four starts: old, stub, silent and stderr; the missing folder fails the file test first.
    EXPECT_EQ(runs, 4) << "the missing folder is not run";
}

TEST(ToolchainProcesses, OnlyPython2MeansNotFoundAndTheCompilerIsItsFirstLine) {
    ToolFolders tools;
    // Python 2 on the error stream is still read and rejected, so with no other candidate no
    // Python is found.
    const std::string old = tools.add("old", pythonName(), "err Python 2.7.18\n");
    const std::string gcc =
        tools.add("mingw", gccName(), "out gcc (GCC) 13.2.0\nout Copyright (C) 2023 Free Software Foundation\n");
    const ToolchainChecker checker({{"PATH", pathOf({old, gcc})}}, realMachine(std::chrono::seconds(5)));
    EXPECT_FALSE(checker.find(ToolKind::python));
    const std::optional<ToolInfo> compiler = checker.find(ToolKind::cpp);
    ASSERT_TRUE(compiler);
    EXPECT_EQ(*compiler, (ToolInfo{(fs::path(gcc) / gccName()).string(), "gcc (GCC) 13.2.0"}));
}

// A hanging candidate is given up after the limit, is run once, and is left running: the
// search is over before the stand-in reaches its end mark.
void expectHangCostsItsLimitOnce(std::chrono::milliseconds limit, std::chrono::milliseconds hang,
                                 const std::function<std::optional<ProcessResult>(const std::string&, const Strings&)>& run) {
    ToolFolders tools;
    const std::string finished = tools.path("hang-finished");
    const Strings folders{
        tools.add("hangs", pythonName(), "sleep " + std::to_string(hang.count()) + "\nmark " + finished + "\nout Python 3.9.0\n"),
        tools.add("good", pythonName(), "out Python 3.12.1\n"),
    };
    ToolchainChecker::Operations operations = realMachine(limit);
    std::map<std::string, int> runs;
    // The supplied runner is wrapped to count starts per path, showing the hanging candidate is
    // not retried.
    operations.run = [&](const std::string& path, const Strings& arguments) {
        ++runs[path];
        return run(path, arguments);
    };
    const ToolchainChecker checker({{"PATH", pathOf(folders)}}, operations);
    const std::optional<ToolInfo> found = checker.find(ToolKind::python);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path, (fs::path(folders[1]) / pythonName()).string());
    EXPECT_EQ(runs[(fs::path(folders[0]) / pythonName()).string()], 1);
    EXPECT_FALSE(fs::exists(finished)) << "the hanging candidate was waited for to its end";
    // Left running, it does reach its end; only then may its folder go.
    const auto until = std::chrono::steady_clock::now() + hang + std::chrono::seconds(5);
    while (!fs::exists(finished) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(fs::exists(finished));
}

TEST(ToolchainProcesses, AHangingCandidateCostsItsLimitOnceAndIsLeftRunning) {
    const auto limit = std::chrono::milliseconds(700);
    // A 700 ms limit against a 4 s hang leaves a wide margin on both sides.
    expectHangCostsItsLimitOnce(limit, std::chrono::milliseconds(4000),
                                [limit](const std::string& path, const Strings& arguments) {
                                    return runWithTimeout(path, arguments, limit);
                                });
}

TEST(ToolchainProcesses, TheRealRunnerWaitsTenSecondsForAHangingCandidate) {
    // A 13 s hang exceeds toolAnswerLimit, ten seconds by this test's name, so the system runner
    // itself must give up at that limit.
    expectHangCostsItsLimitOnce(toolAnswerLimit, std::chrono::milliseconds(13000),
                                ToolchainChecker::Operations::system().run);
}

TEST(ToolchainProcesses, RunnerReportsBothStreamsTheExitCodeAndAFailedStart) {
    ToolFolders tools;
    // The script interleaves both streams and exits 3; each stream must be captured separately and
    // the exit code passed through.
    const std::string folder = tools.add("t", programName("tool"), "out first\nerr second\nout third\nexit 3\n");
    const std::optional<ProcessResult> result =
        runWithTimeout((fs::path(folder) / programName("tool")).string(), {"--version"}, std::chrono::seconds(5));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->exitCode, 3);
    EXPECT_EQ(result->standardOutput.find("first"), 0u);
    EXPECT_NE(result->standardOutput.find("third"), std::string::npos);
    EXPECT_EQ(result->standardError.find("second"), 0u);
    // A path with no file is a failed start, reported as nullopt, unlike a program that ran and
    // exited non-zero.
    EXPECT_FALSE(runWithTimeout(tools.path("nothing-here"), {"--version"}, std::chrono::seconds(5)));
}

TEST(ToolchainProcesses, FileTestAcceptsFilesAndLinksButNotFolders) {
    ToolFolders tools;
    const std::string folder = tools.add("t", programName("tool"), "");
    const fs::path file = fs::path(folder) / programName("tool");
    // Regular files pass, folders and absent paths do not; a symlink is checked only off Windows.
    EXPECT_TRUE(fileOrAliasExists(file.string()));
    EXPECT_FALSE(fileOrAliasExists(folder));
    EXPECT_FALSE(fileOrAliasExists((fs::path(folder) / "absent").string()));
#ifndef _WIN32
    fs::create_symlink(file, fs::path(folder) / "alias");
    EXPECT_TRUE(fileOrAliasExists((fs::path(folder) / "alias").string()));
#endif
}

}  // namespace
}  // namespace corvane
