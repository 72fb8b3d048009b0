// The registry side of the tool search: what is made of the stored values (with a reader
// replaced, on every machine) and, on Windows (under Wine in CI), real values written into
// the registry with the system's own `reg` tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <tuple>

#ifdef _WIN32
#include <process.h>
#endif

#include "core/platform/env_registry.h"
#include "core/platform/toolchain.h"
#include "tool_folders.h"

namespace corvane {
namespace {

using namespace env_registry;
using Key = std::tuple<std::intptr_t, std::string, std::string>;
using Strings = std::vector<std::string>;

// Builds a fake registry Reader from a map keyed by root, subkey and value name. When asked is
// given, each query is appended to it in order, so the caller can check which keys were read and
// in what sequence. The map is moved into the closure, but asked is a raw pointer and must outlive
// the reader.
Reader readerOf(std::map<Key, std::string> values, std::vector<Key>* asked = nullptr) {
    return [values = std::move(values), asked](std::intptr_t root, const std::string& subkey,
                                               const std::string& name) -> std::optional<std::string> {
        if (asked) asked->emplace_back(root, subkey, name);
        const auto found = values.find(Key{root, subkey, name});
        return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
}

TEST(EnvRegistry, RootKeysAreSignExtended) {
    // 2^31 is 2147483648, so -2147483646 is the 32-bit pattern 0x80000002 read as signed. Keeping
    // it negative in intptr_t means the constant matches the predefined root handle on 64-bit
    // Windows too.
    EXPECT_EQ(hkeyLocalMachine, static_cast<std::intptr_t>(-2147483646));
    EXPECT_EQ(hkeyCurrentUser, static_cast<std::intptr_t>(-2147483647));
}

TEST(EnvRegistry, PathEntriesAreTheSystemValueThenTheUserValueWithEmptyPiecesKept) {
    EXPECT_EQ(registryPathEntries(readerOf({{{hkeyLocalMachine, systemEnvironmentKey, "Path"}, "C:\\a;;C:\\b"},
                                            {{hkeyCurrentUser, userEnvironmentKey, "Path"}, "C:\\u;"}})),
              (Strings{"C:\\a", "", "C:\\b", "C:\\u", ""}));
    EXPECT_EQ(registryPathEntries(readerOf({{{hkeyCurrentUser, userEnvironmentKey, "Path"}, "C:\\u"}})),
              Strings{"C:\\u"});
    EXPECT_TRUE(registryPathEntries(readerOf({})).empty());
}

TEST(EnvRegistry, DevCppFolderFromTheFirstUsableUninstallEntry) {
    // The tests rely on the first uninstall key being the 32-bit registry view and the second the
    // plain one.
    const std::string wow = devCppUninstallKeys[0];
    const std::string plain = devCppUninstallKeys[1];
    struct Case {
        const char* name;
        std::map<Key, std::string> values;
        std::optional<std::string> expected;
    };
    // The folder is the text before the last backslash, after trimming outer blanks and quotes. No
    // backslash, or a backslash only at the start, leaves no folder, and the search then moves on
    // to the next entry.
    const Case cases[] = {
        {"quotes and outer blanks go", {{{hkeyLocalMachine, wow, "UninstallString"}, " \"C:\\Dev-Cpp\\uninst.exe\" "}},
         "C:\\Dev-Cpp"},
        {"no backslash: nothing", {{{hkeyLocalMachine, wow, "UninstallString"}, "uninst.exe"}}, std::nullopt},
        {"only a leading backslash: nothing", {{{hkeyLocalMachine, plain, "UninstallString"}, "\\uninst.exe"}},
         std::nullopt},
        {"an unusable entry passes to the next one",
         {{{hkeyLocalMachine, wow, "UninstallString"}, "uninst.exe"},
          {{hkeyCurrentUser, plain, "UninstallString"}, "D:\\Tools\\Dev-Cpp\\uninst.exe"}},
         "D:\\Tools\\Dev-Cpp"},
        {"the machine's entries before the user's, the 32-bit view first",
         {{{hkeyCurrentUser, wow, "UninstallString"}, "C:\\user\\u.exe"},
          {{hkeyLocalMachine, plain, "UninstallString"}, "C:\\machine\\u.exe"}},
         "C:\\machine"},
    };
    for (const Case& c : cases) EXPECT_EQ(devCppInstallDir(readerOf(c.values)), c.expected) << c.name;

    std::vector<Key> asked;
    // With nothing stored, all four entries are asked for: the machine's keys before the user's,
    // and the 32-bit view first within each.
    EXPECT_FALSE(devCppInstallDir(readerOf({}, &asked)));
    EXPECT_EQ(asked, (std::vector<Key>{{hkeyLocalMachine, wow, "UninstallString"},
                                       {hkeyLocalMachine, plain, "UninstallString"},
                                       {hkeyCurrentUser, wow, "UninstallString"},
                                       {hkeyCurrentUser, plain, "UninstallString"}}));
}

#ifdef _WIN32

// The process id makes each run's registry key distinct.
int processId() { return static_cast<int>(::_getpid()); }

// SystemRoot is looked up ignoring case, as Windows treats variable names; the fixed folder is
// used only when the variable is absent.
std::string systemRoot() { return firstVariableIgnoringCase(environmentList(), "SystemRoot").value_or("C:\\windows"); }

// Runs the system's `reg` tool (directly: the "%" in the data must reach the registry as it is).
void reg(const Strings& arguments) {
    const std::optional<ProcessResult> result =
        runWithTimeout(systemRoot() + "\\system32\\reg.exe", arguments, std::chrono::seconds(60));
    ASSERT_TRUE(result) << "reg did not run";
    ASSERT_EQ(result->exitCode, 0) << result->standardOutput << result->standardError;
}

// Windows paths are case-insensitive and expansion may change the case of the SystemRoot part, so
// expanded paths are compared in lower case.
std::string lower(const std::string& text) { return asciiLower(text); }

// Each test writes and removes its own values; the tests of this file share the prefix's
// registry one at a time (CTest's lock), since the uninstall and PATH keys are the real ones.
class EnvRegistryOnWindows : public ::testing::Test {
protected:
    // Each test's values live under its own key; the destructor deletes the whole CorvaneTest
    // tree, including keys left by earlier runs.
    const std::string testKey = "Software\\CorvaneTest\\" + std::to_string(processId());
    ~EnvRegistryOnWindows() override {
        runWithTimeout(systemRoot() + "\\system32\\reg.exe", {"delete", "HKCU\\Software\\CorvaneTest", "/f"},
                       std::chrono::seconds(60));
    }
};

TEST_F(EnvRegistryOnWindows, ReadExpandsStringsAndRefusesOtherTypes) {
    // The data keeps the literal "%SystemRoot%" so that read, not reg, must expand it.
    reg({"add", "HKCU\\" + testKey, "/v", "Expand", "/t", "REG_EXPAND_SZ", "/d", "%SystemRoot%\\system32", "/f"});
    reg({"add", "HKCU\\" + testKey, "/v", "Plain", "/t", "REG_SZ", "/d", "C:\\plain folder", "/f"});
    reg({"add", "HKCU\\" + testKey, "/v", "Number", "/t", "REG_DWORD", "/d", "7", "/f"});
    const std::string longText(6000, 'x');
    reg({"add", "HKCU\\" + testKey, "/v", "Long", "/t", "REG_SZ", "/d", longText, "/f"});

    // read returns the expanded text for an expandable string, a plain string unchanged, and a
    // 6000-character value whole. A DWORD, a missing value and a missing key all give nullopt.
    EXPECT_EQ(lower(read(hkeyCurrentUser, testKey, "Expand").value_or("")), lower(systemRoot() + "\\system32"));
    EXPECT_EQ(read(hkeyCurrentUser, testKey, "Plain"), "C:\\plain folder");
    EXPECT_EQ(read(hkeyCurrentUser, testKey, "Long"), longText);
    EXPECT_FALSE(read(hkeyCurrentUser, testKey, "Number"));
    EXPECT_FALSE(read(hkeyCurrentUser, testKey, "Absent"));
    EXPECT_FALSE(read(hkeyCurrentUser, testKey + "\\NoSuchKey", "Plain"));
}

TEST_F(EnvRegistryOnWindows, StoredPathsComeExpandedTheSystemOneFirst) {
    // The user PATH may not exist in a fresh prefix; the test gives it one and takes it away.
    const std::optional<std::string> before = read(hkeyCurrentUser, userEnvironmentKey, "Path");
    reg({"add", "HKCU\\Environment", "/v", "Path", "/t", "REG_EXPAND_SZ", "/d",
         "%SystemRoot%\\system32;C:\\corvane-user-tools", "/f"});
    const Strings entries = registryPathEntries();
    // The user PATH is restored, or deleted if there was none, before any assertion, so that a
    // failing check cannot leave the registry changed.
    if (before) {
        reg({"add", "HKCU\\Environment", "/v", "Path", "/t", "REG_EXPAND_SZ", "/d", *before, "/f"});
    } else {
        reg({"delete", "HKCU\\Environment", "/v", "Path", "/f"});
    }
    ASSERT_GE(entries.size(), 3u);
    // The system's own PATH holds %SystemRoot%\system32, stored as an expandable string.
    EXPECT_EQ(lower(entries.front()), lower(systemRoot() + "\\system32"));
    // The user value comes last, so its two pieces are the final two entries, the first of them
    // expanded. The system value's first entry is also system32, because the system PATH begins
    // with it.
    EXPECT_EQ(lower(entries[entries.size() - 2]), lower(systemRoot() + "\\system32"));
    EXPECT_EQ(entries.back(), "C:\\corvane-user-tools");
}

TEST_F(EnvRegistryOnWindows, ACompilerFoundOnlyThroughDevCppsUninstallEntry) {
    testing::ToolFolders tools;
    const std::string bin =
        tools.add("Dev-Cpp\\MinGW64\\bin", "gcc.exe", "out gcc.exe (tdm64-1) 10.3.0\nout Copyright\n");
    const std::string devCpp = (tools.root() / "Dev-Cpp").string();
    const std::string uninstallKey = std::string("HKCU\\") + devCppUninstallKeys[1];
    // The stored string is quoted, as uninstall entries usually are, so the quote stripping is
    // exercised.
    reg({"add", uninstallKey, "/v", "UninstallString", "/t", "REG_SZ", "/d", "\"" + devCpp + "\\uninst.exe\"", "/f"});
    // Nothing on PATH, no program-files folder: only the uninstall entry can lead there.
    const ToolchainChecker checker(EnvironmentList{{"Path", ""}});
    // The entry is rewritten and then deleted before any assertion, so a failed check leaves no
    // uninstall entry behind; the result of find is kept for checking afterwards.
    const std::optional<ToolInfo> found = checker.find(ToolKind::cpp);
    reg({"add", uninstallKey, "/v", "UninstallString", "/t", "REG_SZ", "/d", "uninst.exe", "/f"});
    const std::optional<std::string> withoutFolder = devCppInstallDir();
    reg({"delete", uninstallKey, "/f"});

    ASSERT_TRUE(found);
    EXPECT_EQ(found->path, bin + "\\gcc.exe");
    // The reported version is the first line of the fake compiler's output.
    EXPECT_EQ(found->version, "gcc.exe (tdm64-1) 10.3.0");
    // A value with no backslash gives no Dev-C++ folder, matching the reader-based case above.
    EXPECT_FALSE(withoutFolder);
}

#endif

}  // namespace
}  // namespace corvane
