// The toolchain controller: both searches side by side, the three states, and the
// installation instructions' list fetched at the first need and kept only while it helps.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoroTimer>

#include <QFile>
#include <QTemporaryDir>

#include "app/app_args.h"
#include "support/memory_settings_store.h"
#include "core/net/api_client.h"
#include "home/home_services.h"
#include "home/toolchain_controller.h"
#include "support/run_task.h"

namespace corvane {
namespace {

using testing::runTask;
using namespace std::chrono_literals;

// Wraps the given key-to-item pairs in a DocVidContent, so a test can set what the fake list fetch
// returns.
DocVidContent guidesWith(std::map<QString, DocVidItem> entries) {
    DocVidContent content;
    content.entries = std::move(entries);
    return content;
}

// Builds a DocVidItem with only its link set. An empty QString link is used below for an entry
// that the controller does not accept as a guide.
DocVidItem item(const QString& link) {
    DocVidItem entry;
    entry.link = link;
    return entry;
}

// Gives the controller two fake operations, a tool search and a list fetch. Both lambdas read and
// write the fields declared below, so a test steers them by changing those fields between calls.
class ToolchainControllerTest : public ::testing::Test {
protected:
    ToolchainControllerTest()
        : controller(
              [this](ToolKind kind) -> QCoro::Task<std::optional<ToolInfo>> {
                  // Records each search as it starts, before any waiting, so a test can see that
                  // both searches began before either ended.
                  searchesStarted.push_back(kind);
                  while (held) co_await QCoro::sleepFor(5ms);
                  // With searchFails set, each search throws, and the next test expects that
                  // exception to come out of check().
                  if (searchFails) throw std::runtime_error("search broke");
                  // Returns the ToolInfo stored in found for that kind, or nullopt, which test 80
                  // shows the controller reports as missing.
                  co_return found.contains(kind) ? std::optional(found.at(kind)) : std::nullopt;
              },
              [this](int index) -> QCoro::Task<DocVidContent> {
                  // Logs the index each fetch was asked for; the tests count fetches by the size
                  // of this log.
                  fetchedIndexes.push_back(index);
                  // With offline set, the fetch throws NetworkException instead of returning the
                  // list.
                  if (offline) throw NetworkException(QStringLiteral("offline"));
                  co_return list;
              }) {
        // Counts every changed signal the controller emits.
        QObject::connect(&controller, &ToolchainController::changed, [this] { ++notifications; });
    }

    std::vector<ToolKind> searchesStarted;
    bool held = false;
    bool searchFails = false;
    std::map<ToolKind, ToolInfo> found;
    std::vector<int> fetchedIndexes;
    bool offline = false;
    DocVidContent list;
    int notifications = 0;
    // Declared after every field its lambdas capture, so those fields are constructed before the
    // controller and its connection.
    ToolchainController controller;
};

TEST_F(ToolchainControllerTest, ChecksBothToolsAtOnceAndIgnoresASecondCheckMeanwhile) {
    EXPECT_EQ(controller.state(ToolKind::python), ToolState::missing) << "before any check";
    found[ToolKind::cpp] = ToolInfo{"/usr/bin/gcc", "gcc (GCC) 13.2.0"};
    held = true;
    // Started but not awaited. With held set, both searches suspend in their polling loop, so the
    // states below read checking.
    QCoro::Task<> first = controller.check();
    EXPECT_EQ(searchesStarted, (std::vector<ToolKind>{ToolKind::python, ToolKind::cpp})) << "both started at once";
    EXPECT_EQ(controller.state(ToolKind::python), ToolState::checking);
    EXPECT_EQ(controller.state(ToolKind::cpp), ToolState::checking);
    // Runs to completion at once, because a check is already running, and starts no search.
    runTask(controller.check());
    EXPECT_EQ(searchesStarted.size(), 2u) << "a second check while one runs does nothing";
    held = false;
    // Clearing held lets both polling loops end; the first check then stores its results.
    runTask(std::move(first));
    EXPECT_EQ(controller.state(ToolKind::cpp), ToolState::installed);
    EXPECT_EQ(controller.info(ToolKind::cpp)->version, "gcc (GCC) 13.2.0");
    EXPECT_EQ(controller.state(ToolKind::python), ToolState::missing);
    // The whole run, including the ignored second check, produces two notifications.
    EXPECT_EQ(notifications, 2);
}

TEST_F(ToolchainControllerTest, AFailingSearchEndsTheCheckAndPassesTheFailureOn) {
    found[ToolKind::python] = ToolInfo{"/usr/bin/python3", "Python 3.12.1"};
    // A successful first check that leaves python installed.
    runTask(controller.check());
    searchFails = true;
    // The second check's search throws, and the same runtime_error reaches the caller of check().
    EXPECT_THROW(runTask(controller.check()), std::runtime_error);
    EXPECT_FALSE(controller.running());
    EXPECT_EQ(controller.state(ToolKind::python), ToolState::installed) << "the last check's results stay";
    // Four notifications over the two checks: the failing check notifies as often as the
    // successful one.
    EXPECT_EQ(notifications, 4);
}

TEST_F(ToolchainControllerTest, TheGuidesListIsFetchedOnceWhileUsableAndAgainAfterAFailure) {
    // genel_pyh has a link and genel_c has an empty one; the cpp clicks below rely on that empty
    // link.
    list = guidesWith({{QStringLiteral("genel_pyh"), item(QStringLiteral("kurulum_python"))},
                       {QStringLiteral("genel_c"), item(QString())}});
    offline = true;
    EXPECT_FALSE(runTask(controller.setupGuide(ToolKind::python)));
    offline = false;
    // After recovery, the first click fetches and keeps the list and the second uses the kept
    // copy. Each time the returned link is kurulum_python.
    for (int click = 0; click < 2; ++click) {
        const std::optional<DocVidItem> guide = runTask(controller.setupGuide(ToolKind::python));
        ASSERT_TRUE(guide);
        EXPECT_EQ(guide->link, QStringLiteral("kurulum_python"));
    }
    // Two fetches in all, the failed one and one good one, both asked with index 15000.
    EXPECT_EQ(fetchedIndexes, (std::vector<int>{15000, 15000})) << "nothing kept after the failure, then kept";

    // An entry without a link is no guide: the list is dropped and asked for at every click.
    EXPECT_FALSE(runTask(controller.setupGuide(ToolKind::cpp)));
    // The first cpp click used the kept list, found genel_c without a link and dropped the list.
    // This second click therefore fetches again, which makes three fetches.
    EXPECT_FALSE(runTask(controller.setupGuide(ToolKind::cpp)));
    EXPECT_EQ(fetchedIndexes.size(), 3u);
    // The new list has no genel_c key at all, so the next cpp click fetches and again finds no
    // guide.
    list = guidesWith({{QStringLiteral("genel_pyh"), item(QStringLiteral("kurulum_python"))}});
    EXPECT_FALSE(runTask(controller.setupGuide(ToolKind::cpp)));
    EXPECT_EQ(fetchedIndexes.size(), 4u);
}

// The launcher's own search, as the service bundle builds it: on the environment of the
// moment the bundle is built, in threads of its own, with real processes.
TEST(ToolSearchService, FindsToolsOnThePathTheLauncherStartedWith) {
#ifdef _WIN32
    // The test writes a shell script, which cannot run there.
    GTEST_SKIP() << "the stand-in is a shell script";
#endif
    // A temporary folder holding only an executable script named gcc. It prints the version line
    // followed by a second line, which the search is expected to ignore.
    QTemporaryDir bin;
    QFile gcc(bin.filePath(QStringLiteral("gcc")));
    ASSERT_TRUE(gcc.open(QIODevice::WriteOnly));
    gcc.write("#!/bin/sh\necho 'gcc (Stand-in) 13.2.0'\necho 'Copyright'\n");
    gcc.close();
    // Adds owner execute permission so the search can run the script.
    gcc.setPermissions(gcc.permissions() | QFileDevice::ExeOwner);

    // PATH points at the temporary folder only while production() builds the services, and is
    // restored straight after.
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit());
    const HomeServices services = HomeServices::production(std::make_shared<testing::MemorySettingsStore>(),
                                                           AppArgs::forSimulation, [] {});
    qputenv("PATH", savedPath);

    // The search runs after PATH was restored, so finding gcc shows that the services keep the
    // PATH they saw when built.
    const std::optional<ToolInfo> compiler = runTask(services.findTool(ToolKind::cpp));
    ASSERT_TRUE(compiler);
    // The found path is the full path of the script, and the version is its first output line
    // only.
    EXPECT_EQ(compiler->path, bin.filePath(QStringLiteral("gcc")).toStdString());
    EXPECT_EQ(compiler->version, "gcc (Stand-in) 13.2.0");
    // That PATH held only gcc, so the python search finds nothing.
    EXPECT_FALSE(runTask(services.findTool(ToolKind::python))) << "PATH, as the launcher saw it, has no Python";
}

}  // namespace
}  // namespace corvane
