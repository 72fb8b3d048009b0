// Creating a workspace against a real corvane-host: the files of each language land in the
// folder, progress is reported file by file, and the folder and choices are saved only after
// a complete success. Every fault the host can be switched to leaves the settings untouched.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <ostream>
#include <tuple>
#include <variant>
#include <vector>

#include "support/memory_settings_store.h"
#include "core/storage/settings_keys.h"
#include "home/workspace_controller.h"
#include "support/host_process.h"

namespace corvane {
namespace {

using testing::HostProcess;
using testing::runTask;

// The learner files in the source tree, which the written files must match byte for byte.
const QDir learnerFolder(QStringLiteral(CORVANE_SOURCE_ROOT "/learner"));
const QStringList cppFiles{"c/corvane.h", "c/garage.c", "c/elevator.c", "c/room.c", "c/self_driving.c"};
const QStringList pythonFiles{"python/corvane.py", "python/garage.py", "python/elevator.py", "python/room.py",
                              "python/self_driving.py"};

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below `folder`, as relative paths with "/".
QStringList filesBelow(const QString& folder) {
    QStringList files;
    // Walks subfolders and includes hidden and system files, so a stray file anywhere below the
    // folder shows up.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    // Sorted, so it can be compared with a sorted expected list.
    files.sort();
    return files;
}

// (busy, done, total) at every notification of the controller.
using Notification = std::tuple<bool, int, int>;

class WorkspaceHostTest : public ::testing::Test {
protected:
    // One host process serves every test in the suite.
    static void SetUpTestSuite() { host = new HostProcess(); }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
    }
    // The host is shared, so each test's faults are cleared after it.
    void TearDown() override { host->setFaults({}); }

    LibraryServiceOptions options() const {
        // The build's own key: the host signs with the private half generated beside it.
        LibraryServiceOptions options = LibraryServiceOptions::defaults();
        // The default options pointed at this host's endpoints.
        options.endpoints = host->endpoints();
        return options;
    }

    // Clears the notification log, records busy, done and total at each change, and runs the
    // creation to its end.
    WorkspaceOutcome create(WorkspaceController& controller, const QString& folder) {
        notifications.clear();
        QObject::connect(&controller, &WorkspaceController::changed, &controller, [&] {
            notifications.emplace_back(controller.busy(), controller.done(), controller.total());
        });
        return runTask(controller.create(folder));
    }

    // The settings as a learner who created a workspace earlier left them.
    void rememberEarlierWorkspace() {
        // Written straight into the store, read by load(), and then the write counter is reset.
        // After that, settings.writes counts only what a creation saves.
        settings.values.insert(SettingsKeys::workspacePath(), QStringLiteral("/eski/proje"));
        settings.values.insert(SettingsKeys::workspaceCpp(), false);
        settings.values.insert(SettingsKeys::workspacePython(), true);
        runTask(controller.load());
        settings.writes = 0;
    }

    // None of the failures may write settings or replace the earlier folder, and the controller
    // must be idle.
    void expectEarlierWorkspaceKept() {
        EXPECT_EQ(settings.writes, 0);
        EXPECT_EQ(settings.values.value(SettingsKeys::workspacePath()).toString(), "/eski/proje");
        EXPECT_EQ(controller.path(), QStringLiteral("/eski/proje"));
        EXPECT_TRUE(controller.isReady());
        EXPECT_FALSE(controller.busy());
    }

    static HostProcess* host;
    ApiClient api;
    // options() reads the suite's host, which SetUpTestSuite creates before any fixture is
    // constructed.
    LibraryService library{api, options()};
    testing::MemorySettingsStore settings;
    WorkspaceController controller{library, settings};
    std::vector<Notification> notifications;
    QTemporaryDir folder;
};

HostProcess* WorkspaceHostTest::host = nullptr;

struct LanguageCase {
    bool cpp;
    bool python;
};

// Names the language choice in gtest's output for each parameter.
void PrintTo(const LanguageCase& c, std::ostream* out) {
    *out << (c.cpp && c.python ? "C/C++ and Python" : c.cpp ? "C/C++" : "Python");
}

class WorkspaceLanguagesTest : public WorkspaceHostTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(WorkspaceLanguagesTest, CreateWritesTheChosenLibrariesAndSavesTheChoice) {
    const auto [cpp, python] = GetParam();
    controller.setCpp(cpp);
    controller.setPython(python);
    // The picker's folder, with a subfolder the creation must make itself.
    const QString project = folder.filePath(QStringLiteral("Projem"));

    const WorkspaceOutcome outcome = create(controller, project);

    ASSERT_TRUE(std::holds_alternative<WorkspaceCreated>(outcome));
    QStringList expected;
    if (cpp) expected += cppFiles;
    if (python) expected += pythonFiles;
    QStringList sorted = expected;
    sorted.sort();
    EXPECT_EQ(filesBelow(project), sorted);
    for (const QString& file : expected) {
        EXPECT_EQ(fileBytes(QDir(project).filePath(file)), fileBytes(learnerFolder.filePath(file))) << file.toStdString();
    }

    // Started, each file announced before it is handled, the end, then idle again.
    const int n = static_cast<int>(expected.size());
    // With only C/C++, n = 5: (true,0,0), then (true,0,5) to (true,5,5), then (false,5,5), eight
    // notifications in all.
    std::vector<Notification> progress{{true, 0, 0}};
    for (int i = 0; i <= n; ++i) progress.emplace_back(true, i, n);
    progress.emplace_back(false, n, n);
    EXPECT_EQ(notifications, progress);

    EXPECT_EQ(controller.path(), project);
    EXPECT_TRUE(controller.isReady());
    // The folder and both language choices are saved only after this successful run.
    EXPECT_EQ(settings.values.value(SettingsKeys::workspacePath()), project);
    EXPECT_EQ(settings.values.value(SettingsKeys::workspaceCpp()), cpp);
    EXPECT_EQ(settings.values.value(SettingsKeys::workspacePython()), python);

    // A restart shows the same folder and choices.
    WorkspaceController restarted(library, settings);
    runTask(restarted.load());
    EXPECT_EQ(restarted.path(), project);
    EXPECT_EQ(restarted.cpp(), cpp);
    EXPECT_EQ(restarted.python(), python);
}

// The case with no language is covered by NothingToDownloadIsNotASuccess.
INSTANTIATE_TEST_SUITE_P(Choices, WorkspaceLanguagesTest,
                         ::testing::Values(LanguageCase{true, false}, LanguageCase{false, true}, LanguageCase{true, true}));

// Waits until the clock is early in a second, so that the host's timestamp and the check of
// it fall in the same second and a skew of 61 s is seen as exactly 61.
void waitForFreshSecond() {
    while (QDateTime::currentMSecsSinceEpoch() % 1000 > 200) QThread::msleep(10);
}

// A named host fault and the manifest error it must lead to.
struct ManifestFault {
    const char* name;
    const char* faults;
    ManifestError error;
};

void PrintTo(const ManifestFault& c, std::ostream* out) {
    *out << c.name;
}

class WorkspaceManifestFaultTest : public WorkspaceHostTest, public ::testing::WithParamInterface<ManifestFault> {};

TEST_P(WorkspaceManifestFaultTest, RefusedManifestWritesAndSavesNothing) {
    // An earlier workspace is stored first, so the test can show that the failure leaves it in
    // place.
    rememberEarlierWorkspace();
    controller.setCpp(true);
    host->setFaults(GetParam().faults);
    waitForFreshSecond();

    const WorkspaceOutcome outcome = create(controller, folder.path());

    const auto* failed = std::get_if<WorkspaceManifestFailed>(&outcome);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->error, GetParam().error);
    // A server message is present only when the manifest was rejected.
    EXPECT_EQ(failed->serverMessage.has_value(), GetParam().error == ManifestError::rejected);
    EXPECT_TRUE(filesBelow(folder.path()).isEmpty());
    expectEarlierWorkspaceKept();
    // Only the busy start and the idle end, both with zero counts: no file was ever counted.
    EXPECT_EQ(notifications, (std::vector<Notification>{{true, 0, 0}, {false, 0, 0}}));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WorkspaceManifestFaultTest,
    ::testing::Values(ManifestFault{"clock 61 s ahead", R"({"manifest": {"clock_skew": 61}})", ManifestError::clock},
                      ManifestFault{"clock 61 s behind", R"({"manifest": {"clock_skew": -61}})", ManifestError::clock},
                      ManifestFault{"blank after message", R"({"manifest": {"message_blank": true}})", ManifestError::mismatch},
                      ManifestFault{"bad signature", R"({"manifest": {"bad_signature": true}})", ManifestError::signature},
                      ManifestFault{"refused with texts", R"({"manifest": {"reject": "texts"}})", ManifestError::rejected},
                      ManifestFault{"refused without texts", R"({"manifest": {"reject": "silent"}})", ManifestError::rejected},
                      ManifestFault{"HTTP 503", R"({"paths": {"/userapi/getlibs": {"status": 503}}})", ManifestError::network}));

// A rejection with texts carries a non-empty tr and en. A silent one still carries the message,
// with both texts empty.
TEST_F(WorkspaceHostTest, RefusalCarriesTheHostsTextsOrTwoEmptyOnes) {
    host->setFaults(R"({"manifest": {"reject": "texts"}})");
    auto outcome = create(controller, folder.path());
    ASSERT_TRUE(std::holds_alternative<WorkspaceManifestFailed>(outcome));
    const auto& texts = std::get<WorkspaceManifestFailed>(outcome).serverMessage;
    ASSERT_TRUE(texts.has_value());
    EXPECT_FALSE(texts->tr.isEmpty());
    EXPECT_FALSE(texts->en.isEmpty());

    host->setFaults(R"({"manifest": {"reject": "silent"}})");
    outcome = create(controller, folder.path());
    const auto& silent = std::get<WorkspaceManifestFailed>(outcome).serverMessage;
    ASSERT_TRUE(silent.has_value());
    EXPECT_TRUE(silent->tr.isEmpty());
    EXPECT_TRUE(silent->en.isEmpty());
}

TEST_F(WorkspaceHostTest, SkewOfSixtySecondsIsStillAccepted) {
    controller.setPython(true);
    for (const int skew : {-60, 60}) {
        // Sets the skew to -60, then 60, waiting for a fresh second before each creation.
        host->setFaults(QStringLiteral(R"({"manifest": {"clock_skew": %1}})").arg(skew).toUtf8());
        waitForFreshSecond();
        EXPECT_TRUE(std::holds_alternative<WorkspaceCreated>(create(controller, folder.path()))) << skew;
    }
}

TEST_F(WorkspaceHostTest, OneMissingFileFailsTheCreationButKeepsTheOthers) {
    rememberEarlierWorkspace();
    controller.setCpp(true);
    controller.setPython(true);
    // The host answers 404 for this one file only.
    host->setFaults(R"({"paths": {"/libs/python/room.py": {"status": 404}}})");

    const WorkspaceOutcome outcome = create(controller, folder.path());

    const auto* failed = std::get_if<WorkspaceDownloadFailed>(&outcome);
    ASSERT_NE(failed, nullptr);
    // The single failure names the file and the reason; the other nine files (5 + 5 − 1) are
    // downloaded.
    ASSERT_EQ(failed->report.failed.size(), 1u);
    EXPECT_EQ(failed->report.failed[0].first, "python/room.py");
    EXPECT_EQ(failed->report.failed[0].second, "NetworkException: HTTP 404");
    EXPECT_EQ(failed->report.downloaded.size(), cppFiles.size() + pythonFiles.size() - 1);
    // The failed file is absent, while the others are written with their real contents.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("python/room.py"))));
    EXPECT_EQ(fileBytes(folder.filePath(QStringLiteral("python/room.py"))), QByteArray());
    EXPECT_EQ(fileBytes(folder.filePath(QStringLiteral("python/garage.py"))),
              fileBytes(learnerFolder.filePath(QStringLiteral("python/garage.py"))));
    // The nine written files do not count as success, so the earlier settings stay.
    expectEarlierWorkspaceKept();
}

TEST_F(WorkspaceHostTest, NothingToDownloadIsNotASuccess) {
    // Neither language chosen: an empty run, so nothing may be saved.
    const WorkspaceOutcome outcome = create(controller, folder.path());
    // Neither language was chosen: the run downloads and fails nothing, yet it is reported as a
    // failure.
    const auto* failed = std::get_if<WorkspaceDownloadFailed>(&outcome);
    ASSERT_NE(failed, nullptr);
    EXPECT_TRUE(failed->report.downloaded.isEmpty());
    EXPECT_TRUE(failed->report.failed.empty());
    EXPECT_EQ(settings.writes, 0);
    EXPECT_FALSE(controller.isReady());
}

// A host of our own whose manifest lists paths that try to leave the learner's folder.
class HostileManifestTest : public ::testing::Test {
protected:
    // Builds the content for a host of this test's own. The manifest's lib_c lists five entries
    // that the test expects to be refused, one containing backslashes and dots, and ok.h.
    void SetUp() override {
        ASSERT_TRUE(content.isValid());
        const QDir root(content.path());
        root.mkpath(QStringLiteral("public/setup"));
        root.mkpath(QStringLiteral("files/a"));
        write(root.filePath(QStringLiteral("public/setup/setup.exe")), "kurulum");
        write(root.filePath(QStringLiteral("files/b.txt")), "içeride");
        write(root.filePath(QStringLiteral("files/ok.h")), "#define OK 1\n");
        write(root.filePath(QStringLiteral("manifest.json")), R"({
  "dosya_dizin": "libs",
  "library_source": "files",
  "lib_c": ["..\\evil.dll", "/etc/x", "C:\\x.dll", "a:b", ".", "a\\..\\b.txt", "ok.h"],
  "lib_pyth": [],
  "architectures": ["x86", "x64", "arm64"],
  "setup": {"version": "2.1.5", "file": "setup/setup.exe"}
})");
        // This host serves only that content, without TLS options.
        host = std::make_unique<HostProcess>(QStringList{QStringLiteral("--content"), content.path()});
    }

    // Uses ASSERT_TRUE, so a failed open ends this helper and fails the test.
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir content;
    std::unique_ptr<HostProcess> host;
};

TEST_F(HostileManifestTest, PathsThatLeaveTheFolderAreRefusedAndNothingIsWrittenOutside) {
    QTemporaryDir outside;
    // The project lies two levels below a temporary folder, so a write that leaves it still lands
    // in a folder the test inspects.
    const QString project = QDir(outside.path()).filePath(QStringLiteral("ic/proje"));
    ApiClient api;
    LibraryServiceOptions options = LibraryServiceOptions::defaults();
    options.endpoints = host->endpoints();
    LibraryService library(api, options);
    testing::MemorySettingsStore settings;
    WorkspaceController controller(library, settings);
    controller.setCpp(true);

    const WorkspaceOutcome outcome = runTask(controller.create(project));

    const auto* failed = std::get_if<WorkspaceDownloadFailed>(&outcome);
    ASSERT_NE(failed, nullptr);
    const DownloadReport& report = failed->report;
    // Each of these five entries is refused with the reason geçersiz yol.
    for (const QString hostile : {"..\\evil.dll", "/etc/x", "C:\\x.dll", "a:b", "."}) {
        EXPECT_EQ(report.reasonFor(hostile), QStringLiteral("geçersiz yol")) << hostile.toStdString();
    }
    EXPECT_EQ(report.failed.size(), 5u);
    // a\..\b.txt is accepted, and its contents end up as b.txt directly in the project folder.
    EXPECT_EQ(report.downloaded, QStringList({"a\\..\\b.txt", "ok.h"}));
    EXPECT_EQ(fileBytes(QDir(project).filePath(QStringLiteral("b.txt"))), QByteArray("içeride"));
    // The only files anywhere around the folder are the two that belong in it.
    EXPECT_EQ(filesBelow(outside.path()), QStringList({"ic/proje/b.txt", "ic/proje/ok.h"}));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/etc/x")));
    EXPECT_EQ(settings.writes, 0);
}

}  // namespace
}  // namespace corvane
