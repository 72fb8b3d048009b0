// The update as a learner meets it: the real launcher start-up against a real corvane-host
// over HTTPS (a certificate authority made for the test), announcing a newer version whose
// installer is a stand-in script that records how it was started.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/app_args.h"
#include "app/frame/theme.h"
#include "app/main_app.h"
#include "core/platform/installer.h"
#include "home/widgets/update_dialog.h"
#include "simulations/kit/scene/assets.h"
#include "support/host_process.h"
#include "support/host_services.h"
#include "support/memory_settings_store.h"
#include "support/throwaway_ca.h"

namespace corvane {
namespace {

using testing::HostProcess;
using testing::runTask;

// Time limit in milliseconds for the longer QTest::qWaitFor waits.
constexpr int waitLimit = 10000;

// Creates the parent folder first. It throws if the file cannot be opened or if fewer bytes were
// written than given.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// Where the screenshots of the dialog go when CORVANE_SCREENSHOTS names a folder.
void keepScreenshot(QWidget* widget, const char* name) {
    // Screenshots are saved only when the variable is set and not empty, under the given file
    // name.
    const QString folder = qEnvironmentVariable("CORVANE_SCREENSHOTS");
    if (!folder.isEmpty()) widget->grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
}

class UpdateFlowTest : public ::testing::Test {
protected:
    // Built once for the whole suite and shared by all tests: a certificate authority, a content
    // folder with the manifest and installer, the host process serving it over TLS, and a
    // TrustedCa for the authority's certificate.
    static void SetUpTestSuite() {
        ca = new testing::ThrowAwayCa();
        content = new QTemporaryDir();
        // The file where the installer script writes the arguments it was started with.
        record = content->filePath(QStringLiteral("installer-arguments.txt"));
        // The manifest names the stand-in as the installer of 2.2.0; the library files are
        // the real ones.
        writeFile(content->filePath(QStringLiteral("manifest.json")),
                  QByteArrayLiteral(R"({"dosya_dizin": "libs", "library_source": ")") +
                      QByteArrayLiteral(CORVANE_HOST_CONTENT "/../../learner") +
                      R"(", "lib_c": ["c/corvane.h"], "lib_pyth": [], "architectures": ["x86", "x64", "arm64"],
                         "setup": {"version": "2.2.0", "file": "setup/Corvane-Setup-2.2.0.run"}})");
        // Padded so that, sent in small paced chunks, the download takes a visible while.
        QByteArray installer = "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '" +
                               record.toUtf8() + ".part' && mv '" + record.toUtf8() + ".part' '" + record.toUtf8() +
                               "'\n";
        // Forty comment lines pad the script so that it takes many small chunks to download.
        for (int line = 0; line < 40; ++line) installer += "# stand-in for the Corvane 2.2.0 installer\n";
        writeFile(content->filePath(QStringLiteral("public/setup/Corvane-Setup-2.2.0.run")), installer);
        // The host gets the authority's certificate and key for TLS and serves the content folder.
        host = new HostProcess({"--tls-cert", ca->hostCertificate(), "--tls-key", ca->hostKey(), "--content",
                                content->path()});
        trust = new testing::TrustedCa(ca->caCertificate());
    }
    // Deletes the shared objects in the reverse order of their creation.
    static void TearDownTestSuite() {
        delete trust;
        delete host;
        delete content;
        delete ca;
    }

    // Deletes the window if it still exists, resets the shared host's faults and removes the
    // record. Later tests then start without an old record that their existence checks would
    // mistake for a new run.
    ~UpdateFlowTest() override {
        if (window) {
            window->setAttribute(Qt::WA_DeleteOnClose);
            delete window.data();
        }
        host->setFaults({});
        QFile::remove(record);
    }

    // Settings in memory, a single 1920×1080 screen, and services from the host with some
    // replaced.
    MainAppEnvironment environment() {
        return MainAppEnvironment{
            .openSettings = [] { return std::make_shared<testing::MemorySettingsStore>(); },
            .screens = [] { return std::vector<QRect>{QRect(0, 0, 1920, 1080)}; },
            .services =
                [this](std::shared_ptr<SettingsStore> settings, std::function<void()> closeWindow) {
                    HomeServices services = testing::hostServices(*host, std::move(settings));
                    // The launcher's start function records the program and returns an empty
                    // optional. started therefore stays empty unless a simulation is launched.
                    services.launcher = std::make_shared<SimLauncher>(
                        "/opt/corvane/corvane", AppArgs::forSimulation,
                        [this](const std::string& program, const std::vector<std::string>&) {
                            started.push_back(program);
                            return std::optional<std::string>();
                        },
                        [](std::string_view) { return false; });
                    services.openUrl = [](QUrl) -> QCoro::Task<bool> { co_return true; };
                    // Downloads go into corvane_update under this test's own temporary folder.
                    services.updateFolder = [this]() -> QCoro::Task<QString> { co_return updateFolder(); };
                    // Closing the window runs the callback runMainApp passed in.
                    services.closeWindow = [closeWindow]() -> QCoro::Task<> {
                        closeWindow();
                        co_return;
                    };
                    // The real UpdateService and launchInstaller are used with 2.1.5 as the
                    // current version. The 2.2.0 in the manifest is then newer, and the downloaded
                    // script is actually started.
                    services.updates = std::make_shared<UpdateService>(*services.api, *services.libraries);
                    services.currentVersion = AppVersion(2, 1, 5);
                    services.launchInstaller = corvane::launchInstaller;
                    return services;
                },
            .assetRoot = assetRoot(),
        };
    }

    QString updateFolder() const { return work.filePath(QStringLiteral("corvane_update")); }

    void start(const char* language) {
        window = runTask(runMainApp(QString::fromLatin1(language), environment()));
        ASSERT_TRUE(window);
    }

    template <class T = QWidget>
    T* child(const QString& name) const {
        // Returns null once the window is gone, because window is a QPointer.
        return window ? window->findChild<T*>(name) : nullptr;
    }

    UpdateDialog* openDialog() const {
        auto* dialog = child<UpdateDialog>(QStringLiteral("update-dialog"));
        // The dialog counts as open only while it is visible.
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }

    void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        // Asserts the widget exists, then left-clicks its centre.
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    QString noticeText() const {
        auto* notice = child<QLabel>(QStringLiteral("transient-notice"));
        // Empty when there is no notice label.
        return notice ? notice->text() : QString();
    }

    static testing::ThrowAwayCa* ca;
    static QTemporaryDir* content;
    static QString record;
    static HostProcess* host;
    static testing::TrustedCa* trust;
    QTemporaryDir work;
    std::vector<std::string> started;
    // Set to null by Qt when the window is destroyed, which the waits and the destructor rely on.
    QPointer<AppWindow> window;
};

testing::ThrowAwayCa* UpdateFlowTest::ca = nullptr;
QTemporaryDir* UpdateFlowTest::content = nullptr;
QString UpdateFlowTest::record;
HostProcess* UpdateFlowTest::host = nullptr;
testing::TrustedCa* UpdateFlowTest::trust = nullptr;

TEST_F(UpdateFlowTest, ANewerVersionIsRequiredDownloadedInstalledSilentlyAndTheLauncherCloses) {
    start("en");
    // The check at start finds 2.2.0 and the dialog opens by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return openDialog() != nullptr; }, waitLimit));
    // The dialog is 420 pixels wide, and its message names both versions.
    EXPECT_EQ(openDialog()->width(), 420);
    EXPECT_EQ(openDialog()->findChild<QLabel*>(QStringLiteral("update-message"))->text(),
              QStringLiteral("Corvane 2.2.0 is available (you have 2.1.5). You need to update to keep using the "
                             "simulations."));

    // Later hides the dialog and leaves the update badge in the status bar.
    click(openDialog()->findChild<QPushButton*>(QStringLiteral("update-later")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return openDialog() == nullptr; }, 2000));
    EXPECT_TRUE(child(QStringLiteral("update-badge"))->isVisible());
    keepScreenshot(child(QStringLiteral("status-bar")), "status-bar-update-required.png");
    QTest::qWait(300);
    // After another 300 ms the dialog is still closed: it opened by itself only at start.
    EXPECT_EQ(openDialog(), nullptr) << "the dialog opens by itself only once";

    // Nothing starts while the update is known, not even with a simulation chosen.
    click(child(QStringLiteral("sim-garage")));
    click(child(QStringLiteral("start-simulation")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return openDialog() != nullptr; }, 2000));
    EXPECT_TRUE(started.empty());

    // From here on every path is sent in 128-byte chunks, paced 60 ms apart, so the percentage
    // passes through several values.
    host->setFaults(R"({"paths": {"*": {"chunk": 128, "pace_ms": 60}}})");
    UpdateDialog* dialog = openDialog();
    auto* later = dialog->findChild<QPushButton*>(QStringLiteral("update-later"));
    auto* now = dialog->findChild<QPushButton*>(QStringLiteral("update-now"));
    auto* progressText = dialog->findChild<QLabel*>(QStringLiteral("update-progress-text"));
    auto* progressBar = dialog->findChild<QProgressBar*>(QStringLiteral("update-progress"));
    // Every value the bar shows while it counts (the text is checked against it below).
    std::vector<int> percentages;
    // Records each distinct value while the bar's maximum is 100, skipping repeats of the last
    // value.
    QObject::connect(progressBar, &QProgressBar::valueChanged, progressBar, [&](int value) {
        if (progressBar->maximum() == 100 && (percentages.empty() || percentages.back() != value))
            percentages.push_back(value);
    });
    click(now);

    bool buttonsStayedDisabled = true;
    bool screenshotTaken = false;
    // Matches the English downloading text and captures the number before the percent sign.
    const QRegularExpression percentage(QStringLiteral("^Downloading… (\\d+)%$"));
    // Watches the download until the dialog, the window or the wait ends; what follows checks why.
    static_cast<void>(QTest::qWaitFor([&] {
        if (!QPointer<UpdateDialog>(dialog) || !window || !window->isVisible() || QFile::exists(record)) return true;
        const auto match = percentage.match(progressText->isVisible() ? progressText->text() : QString());
        if (match.hasMatch()) {
            const int value = match.captured(1).toInt();
            EXPECT_EQ(value, progressBar->value()) << "the text says what the bar shows";
            buttonsStayedDisabled = buttonsStayedDisabled && !later->isEnabled() && !now->isEnabled();
            // Keeps one screenshot, at the first observed value of 40 % or more.
            if (!screenshotTaken && value >= 40) {
                keepScreenshot(dialog, "update-dialog-downloading.png");
                screenshotTaken = true;
            }
        }
        return false;
    }, waitLimit));

    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, waitLimit)) << "the installer never ran";
    QFile arguments(record);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    // The script wrote its argument count, then each argument: a single /S.
    EXPECT_EQ(arguments.readAll(), QByteArrayLiteral("1\n/S\n")) << "one argument, /S";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window || !window->isVisible(); }, waitLimit)) << "the launcher closed";
    // The downloaded installer stays in the update folder under the file name from the manifest.
    EXPECT_TRUE(QFile::exists(QDir(updateFolder()).filePath(QStringLiteral("Corvane-Setup-2.2.0.run"))));

    // At least three distinct values, from 0 up to 100, never going down.
    ASSERT_GE(percentages.size(), 3u) << "the percentage moved";
    EXPECT_EQ(percentages.front(), 0);
    EXPECT_EQ(percentages.back(), 100);
    EXPECT_TRUE(std::is_sorted(percentages.begin(), percentages.end()));
    EXPECT_TRUE(buttonsStayedDisabled);
}

TEST_F(UpdateFlowTest, AnInstallerThatDoesNotMatchItsHashIsDeletedAndTheDialogOffersARetry) {
    // The manifest's hash no longer matches the installer, so the download fails verification.
    host->setFaults(R"({"manifest": {"bad_hash": true}})");
    start("en");
    ASSERT_TRUE(QTest::qWaitFor([&] { return openDialog() != nullptr; }, waitLimit));
    UpdateDialog* dialog = openDialog();
    auto* failure = dialog->findChild<QLabel*>(QStringLiteral("update-failure"));
    auto* now = dialog->findChild<QPushButton*>(QStringLiteral("update-now"));
    EXPECT_FALSE(failure->isVisible());

    click(now);
    // After the failure, the message is shown in the theme's error colour, both buttons work again
    // and the progress bar is hidden.
    ASSERT_TRUE(QTest::qWaitFor([&] { return failure->isVisible(); }, waitLimit));
    EXPECT_EQ(failure->text(), QStringLiteral("The downloaded file could not be verified; the update was cancelled."));
    EXPECT_EQ(failure->palette().color(QPalette::WindowText), Theme::error());
    EXPECT_TRUE(now->isEnabled());
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("update-later"))->isEnabled());
    EXPECT_FALSE(dialog->findChild<QWidget*>(QStringLiteral("update-progress"))->isVisible());
    // The file that failed verification was removed, and the installer never ran.
    EXPECT_TRUE(QDir(updateFolder()).isEmpty()) << "the unverified file was deleted";
    EXPECT_FALSE(QFile::exists(record));
    EXPECT_TRUE(window->isVisible());
    keepScreenshot(dialog, "update-dialog-integrity-failure.png");
}

TEST_F(UpdateFlowTest, TheCheckButtonSaysWhetherTheProgramIsCurrentOrTheCheckFailed) {
    // The manifest announces 2.1.5, the same as the current version, so no update is offered.
    host->setFaults(R"({"manifest": {"setup_version": "2.1.5"}})");
    start("tr");
    auto* check = child<QToolButton>(QStringLiteral("check-updates"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(child<QLabel>(QStringLiteral("app-version"))->text(), QStringLiteral("Sürüm 2.1.5"));
    // The check button is enabled once the start-up check has ended; no dialog and no badge
    // follow.
    ASSERT_TRUE(QTest::qWaitFor([&] { return check->isEnabled(); }, waitLimit)) << "the start-up check ended";
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_FALSE(child(QStringLiteral("update-badge"))->isVisible());

    click(check);
    // A manual check shows its notice, which disappears again within the wait limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !noticeText().isEmpty(); }, waitLimit));
    EXPECT_EQ(noticeText(), QStringLiteral("Program güncel."));
    EXPECT_TRUE(QTest::qWaitFor([&] { return noticeText().isEmpty(); }, waitLimit)) << "the notice goes by itself";

    // A 503 from /userapi/getlibs makes the check fail: a notice appears and no dialog opens.
    host->setFaults(R"({"paths": {"/userapi/getlibs": {"status": 503}}})");
    click(check);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !noticeText().isEmpty(); }, waitLimit));
    EXPECT_EQ(noticeText(), QStringLiteral("Güncelleme kontrolü yapılamadı."));
    EXPECT_EQ(openDialog(), nullptr);
}

}  // namespace
}  // namespace corvane
