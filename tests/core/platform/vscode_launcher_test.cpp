// Finding and starting the code editor: the Windows rules (checked on every machine with
// the file test and the starter replaced) and the Linux places.
#include <gtest/gtest.h>

#include <set>

#include "core/platform/vscode.h"
#include "support/run_task.h"

namespace corvane {
namespace {

// One call to the replaced starter, recorded by the third test: the program, its arguments, and
// whether it went through the shell.
struct Started {
    std::string program;
    std::vector<std::string> arguments;
    bool throughShell = false;
};

// One row: a name shown on failure, the launcher's environment, the only paths the replaced file
// test reports as existing, and what find() must return.
struct FindCase {
    const char* name;
    EnvironmentList environment;
    std::set<QString> files;
    std::optional<QString> expected;
};

TEST(VsCodeLauncher, FindsTheEditorByTheWindowsRules) {
    const QString perUser = QStringLiteral("C:\\Users\\ada\\AppData\\Local\\Programs\\Microsoft VS Code\\Code.exe");
    const QString machine = QStringLiteral("C:\\Program Files\\Microsoft VS Code\\Code.exe");
    // The lowercase localappdata and the spaces around the middle Path entry only give matches if
    // names are compared without case and entries are trimmed, which the first and third rows
    // need.
    const EnvironmentList windows{{"localappdata", "C:\\Users\\ada\\AppData\\Local"},
                                  {"ProgramFiles", "C:\\Program Files"},
                                  {"ProgramFiles(x86)", "C:\\Program Files (x86)"},
                                  {"Path", "C:\\Windows; C:\\Tools\\Microsoft VS Code\\bin ;C:\\Other\\bin"}};
    // Rows in order of preference: per-user beats the PATH entry and the machine copy, and
    // machine-wide beats PATH. Through PATH, Code.exe one folder above bin is taken if present,
    // else code.cmd itself. With no variables even an existing machine copy is not found.
    const FindCase cases[] = {
        {"installed per user: found there even with its bin folder on PATH", windows,
         {perUser, machine, QStringLiteral("C:\\Tools\\Microsoft VS Code\\bin\\code.cmd")}, perUser},
        {"machine-wide", windows, {machine}, machine},
        {"only code.cmd on PATH, Code.exe one folder up", windows,
         {QStringLiteral("C:\\Tools\\Microsoft VS Code\\bin\\code.cmd"),
          QStringLiteral("C:\\Tools\\Microsoft VS Code\\Code.exe")},
         QStringLiteral("C:\\Tools\\Microsoft VS Code\\Code.exe")},
        {"only code.cmd on PATH", windows, {QStringLiteral("C:\\Other\\bin\\code.cmd")},
         QStringLiteral("C:\\Other\\bin\\code.cmd")},
        {"nothing", windows, {}, std::nullopt},
        {"no variables at all", {}, {machine}, std::nullopt},
    };
    for (const FindCase& c : cases) {
        // The starter never runs here; it would report no refusal.
        const VsCodeLauncher launcher(
            c.environment, [&c](const QString& path) { return c.files.contains(path); },
            [](const std::string&, const std::vector<std::string>&, bool) { return std::optional<std::string>(); },
            PathStyle::windows);
        EXPECT_EQ(launcher.find(), c.expected) << c.name;
    }
}

TEST(VsCodeLauncher, FindsCodeOnLinuxOnPathThenInThePackagesPlaces) {
    // The PATH value holds an empty entry between the two colons. The extra variable named Path is
    // never searched, as the last check shows.
    const auto launcherWith = [](std::set<QString> files) {
        return VsCodeLauncher({{"PATH", "/usr/local/bin::/usr/bin"}, {"Path", "/ignored"}},
                              [files](const QString& path) { return files.contains(path); },
                              [](const std::string&, const std::vector<std::string>&, bool) {
                                  return std::optional<std::string>();
                              },
                              PathStyle::posix);
    };
    EXPECT_EQ(launcherWith({"/usr/bin/code", "/usr/share/code/code"}).find(), QStringLiteral("/usr/bin/code"));
    // Without a hit on PATH, the package folder is chosen before the snap one.
    EXPECT_EQ(launcherWith({"/usr/share/code/code", "/snap/bin/code"}).find(), QStringLiteral("/usr/share/code/code"));
    EXPECT_EQ(launcherWith({"/snap/bin/code"}).find(), QStringLiteral("/snap/bin/code"));
    EXPECT_FALSE(launcherWith({"/ignored/code"}).find());
}

TEST(VsCodeLauncher, OpensThroughTheShellExactlyForACmdFileAndReportsRefusals) {
    std::vector<Started> started;
    // The starter returns refusal, so setting it later makes the next start fail; nullopt means
    // the start was accepted.
    std::optional<std::string> refusal;
    // Held by reference: clearing it later shows that each open() searches again rather than
    // reusing an earlier find.
    std::set<QString> files{QStringLiteral("C:\\VS\\bin\\code.cmd")};
    const VsCodeLauncher launcher(
        {{"PATH", "C:\\VS\\bin"}}, [&files](const QString& path) { return files.contains(path); },
        [&](const std::string& program, const std::vector<std::string>& arguments, bool shell) {
            started.push_back({program, arguments, shell});
            return refusal;
        },
        PathStyle::windows);
    // The path with & reaches the starter as one unchanged argument; the shell is used because the
    // program is a .cmd file.
    const VsCodeOpenOutcome outcome = testing::runTask(launcher.open(QStringLiteral("C:\\work & play")));
    EXPECT_EQ(outcome.result, VsCodeOpenResult::opened);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, "C:\\VS\\bin\\code.cmd");
    EXPECT_EQ(started[0].arguments, std::vector<std::string>{"C:\\work & play"});
    EXPECT_TRUE(started[0].throughShell);

    EXPECT_EQ(launcher.startDetached(QStringLiteral("C:\\VS\\Code.exe"), {}), std::nullopt);
    EXPECT_FALSE(started.back().throughShell);
    // An upper-case .CMD extension still goes through the shell.
    launcher.startDetached(QStringLiteral("C:\\VS\\bin\\Code.CMD"), {});
    EXPECT_TRUE(started.back().throughShell);

    refusal = "Access is denied.";
    // The starter's refusal text becomes the outcome's message, with the result failed.
    const VsCodeOpenOutcome failed = testing::runTask(launcher.open(QStringLiteral("C:\\w")));
    EXPECT_EQ(failed.result, VsCodeOpenResult::failed);
    EXPECT_EQ(failed.message, QStringLiteral("Access is denied."));

    files.clear();
    EXPECT_EQ(testing::runTask(launcher.open(QStringLiteral("C:\\w"))).result, VsCodeOpenResult::notInstalled);
}

TEST(VsCodeLauncher, EnvironmentNamesIgnoreLetterCaseAndTheFirstCounts) {
    // No file test or starter is given; envVar needs neither.
    const VsCodeLauncher launcher({{"Path", "first"}, {"PATH", "second"}}, {}, {}, PathStyle::windows);
    // "pAtH" matches both entries, and the first one listed wins.
    EXPECT_EQ(launcher.envVar(QStringLiteral("pAtH")), QStringLiteral("first"));
    EXPECT_FALSE(launcher.envVar(QStringLiteral("LOCALAPPDATA")));
}

TEST(VsCodeLauncher, TheShellGetsEveryArgumentQuotedAndNothingItWouldExpand) {
    // cmd.exe switches: /d skips AutoRun, /s drops the outer quotes, and /c runs the line. Quoting
    // each piece keeps & and the parentheses literal.
    EXPECT_EQ(shellCommandLine("C:\\VS Code\\bin\\code.cmd", {"C:\\a & b (c)"}),
              "/d /s /c \"\"C:\\VS Code\\bin\\code.cmd\" \"C:\\a & b (c)\"\"");
    // A % could make the shell expand a variable, and a quote inside an argument can't be quoted,
    // so both give an empty optional.
    EXPECT_FALSE(shellCommandLine("C:\\code.cmd", {"C:\\100%PATH%"}));
    EXPECT_FALSE(shellCommandLine("C:\\code.cmd", {"a\"b"}));
}

}  // namespace
}  // namespace corvane
