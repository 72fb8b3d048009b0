// The update controller's phases with the world replaced: every transition of a check and
// of an installation, the busy tests, the progress limits and what a failure keeps.
#include <gtest/gtest.h>

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QLabel>
#include <QPushButton>

#include "core/l10n/app_localizations.h"
#include "home/update_controller.h"
#include "home/widgets/update_dialog.h"
#include "support/run_task.h"

namespace corvane {
namespace {

using testing::runTask;

// Holds a fake operation until the test lets it go.
class Gate : public QObject {
    Q_OBJECT
public:
    // Emitting opened resumes a coroutine suspended in wait(). An emission while nothing waits is
    // not remembered, so tests open the gate only after the operation has reached wait().
    void open() { Q_EMIT opened(); }
    // Suspends until the next opened emission.
    QCoro::Task<> wait() { co_await qCoro(this, &Gate::opened); }
Q_SIGNALS:
    void opened();
};

// The offer that checks return by default: version 2.2.0, an HTTPS URL and a third field of 64
// repeated characters. newest below is the same shape with a higher version.
const UpdateInfo newer{AppVersion(2, 2, 0), QUrl(QStringLiteral("https://host/setup")), QString(64, QLatin1Char('a'))};
const UpdateInfo newest{AppVersion(2, 3, 0), QUrl(QStringLiteral("https://host/setup2")), QString(64, QLatin1Char('b'))};

class UpdateControllerTest : public ::testing::Test {
protected:
    // The controller is built with 2.1.5 as its current version, which the check lambda asserts on
    // every call.
    UpdateControllerTest() : controller(AppVersion(2, 1, 5), operations()) {
        // Appends the phase at each changed signal, so tests can compare the exact sequence of
        // phases.
        QObject::connect(&controller, &UpdateController::changed, [this] { phases.push_back(controller.phase()); });
    }

    // Returns fresh lambdas over this fixture's fields. The table tests build one controller per
    // case, and each of them still reads the fields the test sets.
    UpdateController::Operations operations() {
        return UpdateController::Operations{
            .check = [this](AppVersion current) -> QCoro::Task<UpdateCheck> {
                ++checks;
                EXPECT_EQ(current, AppVersion(2, 1, 5));
                // With holdCheck set, the check stays suspended until gate.open().
                if (holdCheck) co_await gate.wait();
                // Returns whatever the test stored in nextCheck, which defaults to UpToDate.
                co_return nextCheck;
            },
            .download = [this](const UpdateInfo& info, const QString& folderPath,
                               const UpdateProgress& onProgress) -> QCoro::Task<QString> {
                ++downloads;
                downloadedInfo = info;
                // Reports every configured chunk at once, before any hold, so the progress values
                // already exist while install() is still suspended.
                for (const auto& [received, total] : chunks) onProgress(received, total);
                if (holdDownload) co_await gate.wait();
                // A stored UpdateException is thrown as a copy, after the chunks were reported and
                // after any hold.
                if (downloadFailure) throw *downloadFailure;
                // On success the download creates an empty file named Corvane-Setup.run in the
                // folder it was given. A failure to open it throws an UpdateException whose second
                // argument is false.
                const QString file = QDir(folderPath).filePath(QStringLiteral("Corvane-Setup.run"));
                QFile written(file);
                if (!written.open(QIODevice::WriteOnly)) throw UpdateException(QStringLiteral("yazılamadı"), false);
                co_return file;
            },
            .updateFolder = [this]() -> QCoro::Task<QString> {
                // Makes the folder step fail before any download can write a file.
                if (folderFails) throw std::runtime_error("no temporary folder");
                co_return folder.path();
            },
            .launchInstaller = [this](const QString& file) -> QCoro::Task<> {
                // A refusal throws after the file was written, which lets the failure test check
                // that the controller removes it.
                if (launchRefusal) throw std::runtime_error(*launchRefusal);
                launched.push_back(file);
                co_return;
            },
            .closeWindow = [this]() -> QCoro::Task<> {
                ++closes;
                co_return;
            },
        };
    }

    // Brings the controller to `available` with `newer` known.
    void findNewer() {
        // Makes the next check offer newer, runs it, and clears the recorded phases so that the
        // test's own sequence starts empty.
        nextCheck = UpdateAvailable{newer};
        runTask(controller.check());
        ASSERT_EQ(controller.phase(), UpdatePhase::available);
        phases.clear();
    }

    QTemporaryDir folder;
    Gate gate;
    UpdateCheck nextCheck = UpToDate{};
    bool holdCheck = false;
    bool holdDownload = false;
    bool folderFails = false;
    std::optional<UpdateException> downloadFailure;
    std::optional<std::string> launchRefusal;
    // Pairs of received and total bytes that the download reports through onProgress, in order.
    std::vector<std::pair<qint64, qint64>> chunks;
    int checks = 0;
    int downloads = 0;
    int closes = 0;
    std::optional<UpdateInfo> downloadedInfo;
    std::vector<QString> launched;
    UpdateController controller;
    std::vector<UpdatePhase> phases;
};

TEST_F(UpdateControllerTest, ACheckEndsInThePhaseItsResultNames) {
    // Fields: an update offered by an earlier check, the result of the checked call, and the
    // expected phase, info and failure afterwards.
    struct Case {
        std::optional<UpdateInfo> known;  // found by an earlier check
        UpdateCheck result;
        UpdatePhase phase;
        std::optional<UpdateInfo> info;
        std::optional<UpdateFailure> failure;
    };
    const Case cases[] = {
        {std::nullopt, UpToDate{}, UpdatePhase::upToDate, std::nullopt, std::nullopt},
        {std::nullopt, UpdateAvailable{newer}, UpdatePhase::available, newer, std::nullopt},
        {std::nullopt, UpdateCheckFailed{UpdateCheckError::security}, UpdatePhase::failed, std::nullopt,
         UpdateFailure::check},
        // A failed check keeps an update found earlier on offer.
        {newer, UpdateCheckFailed{UpdateCheckError::network}, UpdatePhase::available, newer, UpdateFailure::check},
        {newer, UpdateAvailable{newest}, UpdatePhase::available, newest, std::nullopt},
        // The host no longer offers it: nothing is required any more.
        {newer, UpToDate{}, UpdatePhase::upToDate, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // A new controller and phase log for each case, so no case inherits an offer or failure
        // from the one before.
        UpdateController fresh(AppVersion(2, 1, 5), operations());
        std::vector<UpdatePhase> seen;
        QObject::connect(&fresh, &UpdateController::changed, [&] { seen.push_back(fresh.phase()); });
        // When known is set, an earlier check puts that update on offer. Its phases are cleared so
        // only the checked call is compared.
        if (c.known) {
            nextCheck = UpdateAvailable{*c.known};
            runTask(fresh.check());
            seen.clear();
        }
        nextCheck = c.result;
        runTask(fresh.check());
        // Every check emits exactly two changes: checking, then the phase its result leads to.
        EXPECT_EQ(seen, (std::vector<UpdatePhase>{UpdatePhase::checking, c.phase}));
        EXPECT_EQ(fresh.info(), c.info);
        EXPECT_EQ(fresh.failure(), c.failure);
    }
}

TEST_F(UpdateControllerTest, ASecondCheckOrAnInstallDuringACheckDoesNothing) {
    findNewer();
    holdCheck = true;
    nextCheck = UpdateAvailable{newest};
    const int before = checks;
    // The first check suspends at the gate, keeping the controller in checking.
    auto first = controller.check();
    EXPECT_EQ(controller.phase(), UpdatePhase::checking);
    // Both calls return at once without reaching the operations: checks goes up by one only and
    // downloads stays zero.
    runTask(controller.check());  // returns at once
    runTask(controller.install());
    EXPECT_EQ(checks, before + 1);
    EXPECT_EQ(downloads, 0);
    gate.open();
    // Opening the gate lets the held check finish with newest, which replaces newer as the offer.
    runTask(std::move(first));
    EXPECT_EQ(controller.phase(), UpdatePhase::available);
    EXPECT_EQ(controller.info(), newest);
}

TEST_F(UpdateControllerTest, InstallDownloadsStartsTheInstallerAndClosesTheWindow) {
    // With no update known, install() downloads nothing and emits no change.
    runTask(controller.install());  // nothing known: nothing happens
    EXPECT_EQ(downloads, 0);
    EXPECT_TRUE(phases.empty());

    findNewer();
    runTask(controller.install());
    EXPECT_EQ(downloadedInfo, newer);
    // A successful install passes through two phases: downloading, then installing.
    EXPECT_EQ(phases, (std::vector<UpdatePhase>{UpdatePhase::downloading, UpdatePhase::installing}));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_TRUE(QFile::exists(launched[0])) << "the started installer stays where it is";
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(controller.phase(), UpdatePhase::installing);
    // In installing, both install() and check() are ignored; the single check is the one findNewer
    // ran.
    runTask(controller.install());
    runTask(controller.check());
    EXPECT_EQ(downloads, 1) << "installing has no way out but the window closing";
    EXPECT_EQ(checks, 1);
}

TEST_F(UpdateControllerTest, ProgressIsTheReceivedShareLimitedToZeroAndOne) {
    struct Case {
        qint64 received;
        qint64 total;
        double progress;
    };
    // Progress is received / total, limited to 0..1. For example 50/200 = 0.25 and 300/200 = 1.5,
    // which is limited to 1.0. A total of 0 gives 0 and a negative received gives 0.
    const Case cases[] = {
        {0, 200, 0.0}, {50, 200, 0.25}, {200, 200, 1.0},
        {300, 200, 1.0},                  // more than declared
        {500, 0, 0.0},                    // no length declared
        {-5, 200, 0.0},
    };
    findNewer();
    // Holding the download after the chunks keeps the controller in downloading while the values
    // are read.
    holdDownload = true;
    for (const Case& c : cases) chunks.emplace_back(c.received, c.total);
    std::vector<double> seen;
    QObject::connect(&controller, &UpdateController::changed, [&] {
        if (controller.phase() == UpdatePhase::downloading) seen.push_back(controller.progress());
    });
    // Suspends at the gate; by then every chunk has been reported synchronously.
    auto install = controller.install();
    // The first notification is the phase change (progress 0), then one per chunk.
    ASSERT_EQ(seen.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_DOUBLE_EQ(seen[i + 1], cases[i].progress) << i;
    // Ignored while a download runs, so downloads stays at one.
    runTask(controller.install());  // a second install while downloading
    EXPECT_EQ(downloads, 1);
    gate.open();
    runTask(std::move(install));
    EXPECT_EQ(controller.phase(), UpdatePhase::installing);
}

TEST_F(UpdateControllerTest, FailuresReturnToAvailableKeepingTheUpdateAndLeavingNoFile) {
    struct Case {
        const char* name;
        std::optional<UpdateException> download;
        bool folderFails;
        std::optional<std::string> launchRefusal;
        UpdateFailure failure;
    };
    // A thrown UpdateException whose second argument is true ends as integrity, one with false
    // ends as download. A failing folder and a refused launch also end as download.
    const Case cases[] = {
        {"hash", UpdateException(QStringLiteral("sha256 uyuşmazlığı"), true), false, std::nullopt,
         UpdateFailure::integrity},
        {"network", UpdateException(QStringLiteral("zaman aşımı"), false), false, std::nullopt, UpdateFailure::download},
        {"folder", std::nullopt, true, std::nullopt, UpdateFailure::download},
        {"installer refused", std::nullopt, false, std::string("Permission denied"), UpdateFailure::download},
    };
    for (const Case& c : cases) {
        // A fresh controller per case, brought to available by a check that offers newer.
        UpdateController fresh(AppVersion(2, 1, 5), operations());
        nextCheck = UpdateAvailable{newer};
        runTask(fresh.check());
        downloadFailure = c.download;
        folderFails = c.folderFails;
        launchRefusal = c.launchRefusal;
        runTask(fresh.install());
        EXPECT_EQ(fresh.phase(), UpdatePhase::available) << c.name;
        EXPECT_EQ(fresh.failure(), c.failure) << c.name;
        EXPECT_EQ(fresh.info(), newer) << c.name;
        // The folder must be empty even in the launch-refusal case, where the download had already
        // written its file.
        EXPECT_TRUE(QDir(folder.path()).isEmpty()) << c.name << ": a file was left behind";
        EXPECT_EQ(closes, 0) << c.name;

        // A successful check keeps the failure for the dialog; a new attempt clears it.
        runTask(fresh.check());
        // The earlier failure survives a successful check that offers the same update.
        EXPECT_EQ(fresh.failure(), c.failure) << c.name;
        downloadFailure.reset();
        folderFails = false;
        launchRefusal.reset();
        holdDownload = true;
        // A held retry: as soon as it starts, the failure is cleared and progress is back at 0.
        auto retry = fresh.install();
        EXPECT_EQ(fresh.failure(), std::nullopt) << c.name;
        EXPECT_EQ(fresh.progress(), 0.0);
        gate.open();
        runTask(std::move(retry));
        holdDownload = false;
        EXPECT_EQ(fresh.phase(), UpdatePhase::installing) << c.name;
        // Resets the shared state for the next case. The folder is removed and re-created at the
        // same path, because each later case checks that it is empty.
        closes = 0;
        launched.clear();
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
    }
}

TEST_F(UpdateControllerTest, TheDialogShowsThePercentageRoundedHalvesAwayFromZeroInEitherLanguage) {
    findNewer();
    holdDownload = true;
    // 1 of 8 bytes is 12.5 %, shown as 13 because halves round away from zero.
    chunks = {{1, 8}};  // 12.5 %
    struct Case {
        const AppLocalizations& texts;
        const char* expected;
    };
    // The Turkish text puts the percent sign before the number, the English one after it.
    const Case cases[] = {{AppLocalizations::turkish, "İndiriliyor… %13"}, {AppLocalizations::english, "Downloading… 13%"}};
    auto install = controller.install();
    for (const Case& c : cases) {
        // Each dialog is built after its language was made current.
        AppLocalizations::setCurrent(c.texts);
        UpdateDialog dialog(controller, nullptr);
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("update-progress-text"))->text(), QString::fromUtf8(c.expected));
        EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("update-later"))->isEnabled());
        EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("update-now"))->isEnabled());
        dialog.show();
        // reject() while downloading leaves the dialog visible.
        dialog.reject();  // Escape while busy
        EXPECT_TRUE(dialog.isVisible()) << "nothing closes the dialog during a download";
    }
    // Leaves the shared current language set to turkish before the held install is allowed to
    // finish.
    AppLocalizations::setCurrent(AppLocalizations::turkish);
    gate.open();
    runTask(std::move(install));
}

}  // namespace
}  // namespace corvane

#include "update_controller_test.moc"
