// The workspace panel on the home screen against a real corvane-host: the language rows and
// the create button's rule, the creation's messages, the folder's buttons, the tool lines and
// their instructions, and, end to end, a real creation opened in a stand-in editor.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoroTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/app_args.h"
#include "app/frame/localized_app.h"
#include "app/main_app.h"
#include "core/storage/settings_keys.h"
#include "home/home_screen.h"
#include "home/widgets/tool_status.h"
#include "home/widgets/workspace_panel.h"
#include "simulations/kit/scene/assets.h"
#include "support/host_process.h"
#include "support/host_services.h"
#include "support/memory_settings_store.h"

namespace corvane {
namespace {

using testing::HostProcess;
using namespace std::chrono_literals;

// Upper bound in milliseconds for QTest waits on work that goes through the host; tests multiply
// it where several delayed downloads must finish before a message appears.
constexpr int waitLimit = 10000;

// Fixture that builds the home screen's controllers over services connected to a shared host
// process. It replaces URL opening, the folder picker, the editor launch and the tool search with
// lambdas that record their calls in the fields below, so tests can both inspect and steer them.
class WorkspacePanelTest : public ::testing::Test {
protected:
    // One host process serves the whole suite, so every test clears its injected faults in the
    // destructor to keep delays or errors from reaching the next test.
    static void SetUpTestSuite() { host = new HostProcess(); }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
    }

    // Members are built in declaration order, so settings exist before makeServices reads them and
    // services exist before the controllers that take parts of them. The catalog and toolchain
    // each get a fetch function that captures a copy of services.docVid, not the fixture.
    WorkspacePanelTest()
        : settings(std::make_shared<testing::MemorySettingsStore>()),
          services(makeServices()),
          workspace(*services.libraries, *settings),
          catalog([docVid = services.docVid](int index) { return docVid->fetch(index); }),
          toolchain(services.findTool, [docVid = services.docVid](int index) { return docVid->fetch(index); }),
          update(services.currentVersion, UpdateController::Operations::from(services)),
          scope{services, workspace, catalog, toolchain, update} {}

    // The window is dropped before the faults are cleared, and before the members it refers to
    // (scope and the controllers) are destroyed after this body.
    ~WorkspacePanelTest() override {
        root.reset();
        host->setFaults({});
    }

    // Starts from the host-backed services and then overrides the platform hooks; the lambdas
    // capture this, so they read the fixture's fields at call time, not at construction.
    HomeServices makeServices() {
        HomeServices services = testing::hostServices(*host, settings);
        // Records each URL instead of opening it and always reports success; tests read the list
        // from opened.
        services.openUrl = [this](QUrl url) -> QCoro::Task<bool> {
            opened.push_back(url);
            co_return true;
        };
        // Records the label the picker was shown with and answers with whatever picked holds at
        // that moment; std::nullopt behaves like a cancelled dialog.
        services.pickFolder = [this](QString label) -> QCoro::Task<std::optional<QString>> {
            pickerLabels.push_back(label);
            co_return picked;
        };
        // Calls through the editor member when invoked, so a test can replace the editor's
        // behaviour after the screen has been built.
        services.openInEditor = [this](QString folder) { return editor(std::move(folder)); };
        // Polls every 5 ms while searchHeld is true, which keeps the tool lines in their checking
        // state for as long as a test needs; then any kind missing from tools is reported as not
        // found.
        services.findTool = [this](ToolKind kind) -> QCoro::Task<std::optional<ToolInfo>> {
            while (searchHeld) co_await QCoro::sleepFor(5ms);
            co_return tools.contains(kind) ? std::optional(tools.at(kind)) : std::nullopt;
        };
        return services;
    }

    // Builds a fresh HomeScreen inside a LocalizedApp for the given language code, replacing any
    // earlier window, and waits until it is exposed. The ASSERT here only leaves this helper, not
    // the calling test.
    void show(const QString& language) {
        root = std::make_unique<LocalizedApp>(language, [this, language](QWidget* parent) {
            return new HomeScreen(scope, launcherSimulations(), language, [](QString) {}, assetRoot(), parent);
        });
        root->resize(1000, 680);
        root->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(root.get()));
    }

    // Finds a named descendant of the window; a missing name records a failure that carries the
    // name but still returns nullptr.
    template <class T = QWidget>
    T* child(const QString& name) const {
        T* found = root->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // Clicks the widget's centre; a null widget fails the assertion and no click is sent.
    void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // Polls for up to wait ms until the shared message dialog exists and is visible. Returns
    // nullptr on a timeout, which tests use to assert that no message appeared.
    QDialog* openDialog(int wait) const {
        QDialog* dialog = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                dialog = root->findChild<QDialog*>(QStringLiteral("message-dialog"));
                return dialog && dialog->isVisible();
            },
            wait);
        return shown ? dialog : nullptr;
    }

    // The text of the message that is open now (waiting up to `wait`), closed after reading.
    QString takeMessage(int wait = 3000) {
        QDialog* dialog = openDialog(wait);
        if (!dialog) return {};
        // Assumes every message dialog carries a label named message-text.
        const QString text = dialog->findChild<QLabel*>(QStringLiteral("message-text"))->text();
        // Rejecting closes the dialog so a later openDialog does not find this one still visible;
        // the short wait lets the event loop process the close.
        dialog->reject();
        QTest::qWait(10);
        return text;
    }

    // Tool lines are ToolStatus widgets named after the tool, for example tool-cpp.
    ToolStatus* toolLine(const char* name) const { return child<ToolStatus>(QString::fromLatin1(name)); }

    static HostProcess* host;
    std::shared_ptr<testing::MemorySettingsStore> settings;
    // URLs passed to openUrl, in call order.
    std::vector<QUrl> opened;
    std::vector<QString> pickerLabels;
    // The answer for the next folder picker; it stays empty (cancel) unless a test sets it.
    std::optional<QString> picked;
    // The default editor reports opened without launching anything.
    std::function<QCoro::Task<VsCodeOpenOutcome>(QString)> editor = [](QString) -> QCoro::Task<VsCodeOpenOutcome> {
        co_return VsCodeOpenOutcome{VsCodeOpenResult::opened, std::nullopt};
    };
    // While true, findTool does not return.
    bool searchHeld = false;
    // Tools that findTool reports as installed, by kind.
    std::map<ToolKind, ToolInfo> tools;
    HomeServices services;
    WorkspaceController workspace;
    CatalogController catalog;
    ToolchainController toolchain;
    UpdateController update;
    // Holds the services and controllers together for the screen, so it is declared after all of
    // them.
    HomeScope scope;
    // Declared last, so it is destroyed first.
    std::unique_ptr<LocalizedApp> root;
};

HostProcess* WorkspacePanelTest::host = nullptr;

TEST_F(WorkspacePanelTest, CreateNeedsALanguageAndTheChoiceIsLockedWhileCreating) {
    show(QStringLiteral("en"));
    auto* create = child<QPushButton>(QStringLiteral("ws-create"));
    EXPECT_FALSE(create->isEnabled());
    click(child(QStringLiteral("ws-python")));  // a press on the row, beside the box
    EXPECT_TRUE(workspace.python());
    EXPECT_TRUE(child(QStringLiteral("ws-python"))->findChild<QCheckBox*>()->isChecked());
    EXPECT_TRUE(create->isEnabled());
    click(child(QStringLiteral("ws-python"))->findChild<QCheckBox*>());  // the box itself
    EXPECT_FALSE(workspace.python());
    EXPECT_FALSE(create->isEnabled());
    // Checking C++ leaves the create button enabled for the creation below.
    click(child(QStringLiteral("ws-cpp")));

    QTemporaryDir folder;
    picked = folder.path();
    // Every host path answers 400 ms late, so the busy state lasts long enough to check the locked
    // controls and the progress text.
    host->setFaults(R"({"paths": {"*": {"delay_ms": 400}}})");
    click(create);
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace.busy(); }, waitLimit));
    // The picker was asked exactly once, with the English label.
    EXPECT_EQ(pickerLabels, std::vector<QString>{QStringLiteral("Select the folder to save the libraries")});
    EXPECT_FALSE(create->isEnabled());
    EXPECT_FALSE(child(QStringLiteral("ws-cpp"))->isEnabled());
    EXPECT_FALSE(child(QStringLiteral("ws-python"))->isEnabled());
    // A click on a disabled row must not toggle Python.
    click(child(QStringLiteral("ws-python")));
    EXPECT_FALSE(workspace.python()) << "a locked row does not react";
    EXPECT_TRUE(child(QStringLiteral("ws-spinner"))->isVisible());
    EXPECT_TRUE(child<QLabel>(QStringLiteral("ws-progress"))->text().startsWith(QStringLiteral("Downloading libraries ")));

    // The creation finishes with the success message, after which the controls unlock and the
    // progress line hides.
    EXPECT_EQ(takeMessage(waitLimit * 2), QStringLiteral("Work Space Generated."));
    EXPECT_TRUE(create->isEnabled());
    EXPECT_FALSE(child(QStringLiteral("ws-progress"))->isVisible());
}

TEST_F(WorkspacePanelTest, ACancelledPickerChangesNothingAndSaysNothing) {
    show(QStringLiteral("tr"));
    // Sets C++ on the controller directly rather than through the row, so the create button is
    // enabled.
    workspace.setCpp(true);
    picked = std::nullopt;
    click(child(QStringLiteral("ws-create")));
    EXPECT_EQ(pickerLabels, std::vector<QString>{QStringLiteral("Kütüphanelerin kaydedileceği klasörü seçin")});
    EXPECT_EQ(openDialog(500), nullptr);
    EXPECT_FALSE(workspace.busy());
    EXPECT_FALSE(workspace.path());
    // A cancelled picker stores nothing in settings.
    EXPECT_EQ(settings->writes, 0);
}

// Twelve failed downloads, but the expected message lists only the first ten paths after the count
// line.
TEST(WorkspaceOutcomeMessage, EachOutcomeHasItsLines) {
    DownloadReport twelve;
    for (int i = 1; i <= 12; ++i) twelve.recordFailure(QStringLiteral("c/f%1.h").arg(i), QStringLiteral("HTTP 404"));
    QStringList expected{QStringLiteral("Work Space Cant Generated!"),
                         QStringLiteral("12 file(s) could not be downloaded:")};
    for (int i = 1; i <= 10; ++i) expected << QStringLiteral("• c/f%1.h").arg(i);

    const auto& tr = AppLocalizations::turkish;
    const auto& en = AppLocalizations::english;
    // Each row pairs an outcome and a language with its exact text. The rejected rows show that
    // the first ServerMessage text is used for Turkish and the second for English: it is trimmed
    // and added on a new line, and a text that is only whitespace adds no line.
    const struct {
        WorkspaceOutcome outcome;
        const AppLocalizations& texts;
        QString message;
    } cases[] = {
        {WorkspaceCreated{}, tr, QStringLiteral("Çalışma Alanı Oluşturuldu.")},
        {WorkspaceDownloadFailed{twelve}, en, expected.join(QLatin1Char('\n'))},
        {WorkspaceDownloadFailed{DownloadReport{}}, tr, QStringLiteral("Çalışma Alanı Oluşturulamadı!")},
        {WorkspaceManifestFailed{ManifestError::rejected, ServerMessage{QStringLiteral("  \t "), QStringLiteral("Closed")}},
         tr, QStringLiteral("Sunucu kütüphane listesini vermedi.")},
        {WorkspaceManifestFailed{ManifestError::rejected, ServerMessage{QStringLiteral("Kapalı"), QStringLiteral(" Closed today ")}},
         en, QStringLiteral("The server did not provide the library list.\nClosed today")},
        {WorkspaceManifestFailed{ManifestError::network, std::nullopt}, en,
         QStringLiteral("Could not reach the server. Check your internet connection.")},
        {WorkspaceManifestFailed{ManifestError::clock, std::nullopt}, tr,
         QStringLiteral("Bilgisayarınızın saati yanlış görünüyor; tarih/saat ayarını kontrol edin.")},
        {WorkspaceManifestFailed{ManifestError::mismatch, std::nullopt}, en,
         QStringLiteral("Server response could not be verified (invalid signature).")},
        {WorkspaceManifestFailed{ManifestError::signature, std::nullopt}, tr,
         QStringLiteral("Sunucu cevabı doğrulanamadı (geçersiz imza).")},
    };
    // workspaceOutcomeMessage is called without a window, so this test needs no fixture.
    for (const auto& c : cases) EXPECT_EQ(workspaceOutcomeMessage(c.outcome, c.texts), c.message);
}

TEST_F(WorkspacePanelTest, TheFolderButtonsShowOnlyWithAProjectFolder) {
    show(QStringLiteral("tr"));
    auto* path = child<QLabel>(QStringLiteral("ws-path"));
    EXPECT_EQ(path->text(), QStringLiteral("Henüz seçilmedi"));
    EXPECT_FALSE(child(QStringLiteral("ws-open-folder"))->isVisible());
    EXPECT_FALSE(child(QStringLiteral("ws-open-vscode"))->isVisible());

    // Stores a path that contains a space, then reloads the controller so the panel picks it up.
    settings->values.insert(SettingsKeys::workspacePath(), QStringLiteral("/home/ada/corvane project"));
    testing::runTask(workspace.load());
    EXPECT_EQ(path->text(), QStringLiteral("/home/ada/corvane project"));
    EXPECT_EQ(path->toolTip(), QStringLiteral("/home/ada/corvane project"));
    ASSERT_TRUE(child(QStringLiteral("ws-open-folder"))->isVisible());
    ASSERT_TRUE(child(QStringLiteral("ws-open-vscode"))->isVisible());

    click(child(QStringLiteral("ws-open-folder")));
    ASSERT_EQ(opened.size(), 1u);
    // The folder is opened as a file URL with the space percent-encoded.
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("file:///home/ada/corvane%20project")));

    std::vector<QString> editorFolders;
    // Replacing editor after show takes effect because openInEditor calls through the member.
    editor = [&](QString folder) -> QCoro::Task<VsCodeOpenOutcome> {
        editorFolders.push_back(folder);
        co_return VsCodeOpenOutcome{VsCodeOpenResult::notInstalled, std::nullopt};
    };
    click(child(QStringLiteral("ws-open-vscode")));
    QDialog* dialog = openDialog(2000);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(editorFolders, std::vector<QString>{QStringLiteral("/home/ada/corvane project")});
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("message-text"))->text(),
              QStringLiteral("Visual Studio Code kurulu değil. Çalışma alanını açmak için önce Visual Studio Code'u "
                             "kurmanız gerekiyor."));
    auto* action = dialog->findChild<QPushButton*>(QStringLiteral("message-action"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("Visual Studio Code'u İndir"));
    click(action);
    // The message's action button opens the editor's download address through openUrl.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.size() == 2; }, 2000));
    EXPECT_EQ(opened[1], Endpoints::vsCodeDownload());

    // A failed launch adds its reason after a colon in the message.
    editor = [](QString) -> QCoro::Task<VsCodeOpenOutcome> {
        co_return VsCodeOpenOutcome{VsCodeOpenResult::failed, QStringLiteral("Permission denied")};
    };
    click(child(QStringLiteral("ws-open-vscode")));
    EXPECT_EQ(takeMessage(), QStringLiteral("Visual Studio Code açılamadı: Permission denied"));

    // An empty stored folder is no project: nothing shown, no buttons.
    settings->values.insert(SettingsKeys::workspacePath(), QString());
    // Reloads after storing an empty path, which the panel shows as blank with the buttons hidden.
    testing::runTask(workspace.load());
    EXPECT_TRUE(path->text().isEmpty());
    EXPECT_FALSE(child(QStringLiteral("ws-open-vscode"))->isVisible());
}

TEST_F(WorkspacePanelTest, ToolLinesShowCheckingThenEachOutcome) {
    show(QStringLiteral("en"));
    // Only C++ is known, so Python will come out as not installed.
    tools[ToolKind::cpp] = ToolInfo{"/usr/bin/gcc", "gcc (GCC) 13.2.0"};
    // Holds the search so both lines can be seen in their checking state and the recheck button
    // disabled.
    searchHeld = true;
    click(child(QStringLiteral("tool-recheck")));
    EXPECT_EQ(toolLine("tool-cpp")->text(), QStringLiteral("Checking…"));
    EXPECT_EQ(toolLine("tool-python")->text(), QStringLiteral("Checking…"));
    EXPECT_FALSE(child(QStringLiteral("tool-recheck"))->isEnabled());
    searchHeld = false;
    // Releasing the hold lets the search finish; the wait ends when the toolchain stops running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toolchain.running(); }, waitLimit));

    EXPECT_EQ(toolLine("tool-cpp")->text(), QStringLiteral("Compiler installed"));
    // Installed and missing lines use different fixed colours; the tooltip joins the version and
    // path on two lines.
    EXPECT_EQ(toolLine("tool-cpp")->color(), QColor::fromRgba(0xFF2ECC40));
    EXPECT_EQ(toolLine("tool-cpp")->toolTip(), QStringLiteral("gcc (GCC) 13.2.0\n/usr/bin/gcc"));
    EXPECT_EQ(toolLine("tool-python")->text(), QStringLiteral("Compiler not installed – click to set up"));
    EXPECT_EQ(toolLine("tool-python")->color(), QColor::fromRgba(0xFFFFB020));
    EXPECT_EQ(toolLine("tool-python")->toolTip(),
              QStringLiteral("Python was not found. Click to open the installation instructions."));
    EXPECT_TRUE(child(QStringLiteral("tool-recheck"))->isEnabled());

    // An installed tool's line is no link.
    click(toolLine("tool-cpp"));
    // Clicking an installed line shows no message within 300 ms and opens nothing.
    EXPECT_EQ(openDialog(300), nullptr);
    EXPECT_TRUE(opened.empty());
}

TEST_F(WorkspacePanelTest, TheGuideOpensOnceTheHostIsBack) {
    show(QStringLiteral("tr"));
    // With no tools known, the check marks Python as missing, so its line becomes clickable.
    testing::runTask(toolchain.check());
    // Every host path returns 503, so the guide's address cannot be fetched and a message is shown
    // instead.
    host->setFaults(R"({"paths": {"*": {"status": 503}}})");
    click(toolLine("tool-python"));
    EXPECT_EQ(takeMessage(waitLimit),
              QStringLiteral("Kurulum talimatı şu an açılamıyor. İnternet bağlantınızı kontrol edip tekrar deneyin."));
    EXPECT_TRUE(opened.empty());

    // Once the faults are cleared, the same click opens the host's Python guide link for Turkish.
    host->setFaults({});
    click(toolLine("tool-python"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }, waitLimit));
    EXPECT_EQ(opened[0], host->endpoints().link(QStringLiteral("kurulum_python"), QStringLiteral("tr")));
}

// End to end: a real creation into a temporary folder, then the real editor launcher
// starting a stand-in `code` found on PATH, which writes down the folder it was given.
TEST_F(WorkspacePanelTest, CreatesTheProjectFolderAndOpensItInTheEditor) {
    // Holds both the bin directory and the record file, and removes them when the test ends.
    QTemporaryDir scratch;
    const QString bin = scratch.filePath(QStringLiteral("bin"));
    const QString record = scratch.filePath(QStringLiteral("code-argument.txt"));
    ASSERT_TRUE(QDir().mkpath(bin));
    QFile code(bin + QStringLiteral("/code"));
    ASSERT_TRUE(code.open(QIODevice::WriteOnly));
    // The script writes its first argument to a .part file and then renames it, so the record
    // appears only when complete and waiting for it never reads half a file. QString::arg fills in
    // the %1 places, and printf's %s is left for the shell.
    code.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.part' && mv '%1.part' '%1'\n").arg(record).toUtf8());
    code.close();
    // The owner-execute bit lets the PATH lookup run the script.
    code.setPermissions(code.permissions() | QFileDevice::ExeOwner);
    // PATH starts with a directory that does not exist, so the lookup must move past it to reach
    // bin.
    auto launcher = std::make_shared<VsCodeLauncher>(
        EnvironmentList{{"PATH", "/nonexistent:" + bin.toStdString()}, {"HOME", "/tmp"}});
    // The real launcher is used here instead of a lambda that only reports a result.
    editor = [launcher](QString folder) { return launcher->open(std::move(folder)); };

    show(QStringLiteral("tr"));
    click(child(QStringLiteral("ws-cpp")));
    click(child(QStringLiteral("ws-python")));
    // The folder name contains a space, to check that the argument reaches the script whole.
    const QString project = scratch.filePath(QStringLiteral("my project"));
    ASSERT_TRUE(QDir().mkpath(project));
    picked = project;
    QStringList progress;
    // On each change while busy, the current progress text is recorded unless it repeats the last
    // one recorded.
    QObject::connect(&workspace, &WorkspaceController::changed, root.get(), [&] {
        const auto* label = root->findChild<QLabel*>(QStringLiteral("ws-progress"));
        if (workspace.busy() && (progress.isEmpty() || progress.last() != label->text())) progress << label->text();
    });
    // A 60 ms delay on every path keeps the download steps apart, so intermediate counts get
    // recorded.
    host->setFaults(R"({"paths": {"*": {"delay_ms": 60}}})");
    click(child(QStringLiteral("ws-create")));
    EXPECT_EQ(takeMessage(waitLimit * 3), QStringLiteral("Çalışma Alanı Oluşturuldu."));

    for (const char* file : {"c/corvane.h", "c/garage.c", "python/corvane.py", "python/self_driving.py"}) {
        EXPECT_TRUE(QFile::exists(project + QLatin1Char('/') + QLatin1String(file))) << file;
    }
    // Progress starts at 0/0 before the total is known, passes 5/10 and ends at 10/10 for the two
    // languages.
    EXPECT_EQ(progress.first(), QStringLiteral("Kütüphaneler indiriliyor 0/0"));
    EXPECT_TRUE(progress.contains(QStringLiteral("Kütüphaneler indiriliyor 5/10"))) << progress.join(u'|').toStdString();
    EXPECT_EQ(progress.last(), QStringLiteral("Kütüphaneler indiriliyor 10/10"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("ws-path"))->text(), project);

    click(child(QStringLiteral("ws-open-vscode")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, waitLimit));
    QFile recorded(record);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(recorded.readAll()), project);
    // A successful launch shows no message.
    EXPECT_EQ(openDialog(300), nullptr) << "an editor that started needs no message";
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// The panel as a user sees it, in both languages: a missing Python in amber beside an
// installed compiler, and a creation under way. With CORVANE_SCREENSHOT_DIR set, the
// pictures are written there (the README shows them).
TEST_F(WorkspacePanelTest, PicturesOfAMissingToolAndOfADownload) {
    // When the variable is unset or empty no pictures are saved, but the checks still run.
    const QString folder = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
    for (const QString& language : {QStringLiteral("tr"), QStringLiteral("en")}) {
        // Reset each round so both languages start from an installed C++ compiler and a missing
        // Python.
        tools = {{ToolKind::cpp, ToolInfo{"C:\\TDM-GCC-64\\bin\\gcc.exe", "gcc.exe (tdm64-1) 10.3.0"}}};
        testing::runTask(toolchain.check());
        // The path and the C++ flag are stored and loaded before show, so the panel starts with
        // its folder buttons visible.
        settings->values.insert(SettingsKeys::workspacePath(), QStringLiteral("C:\\Users\\ada\\Belgeler\\corvane"));
        settings->values.insert(SettingsKeys::workspaceCpp(), true);
        testing::runTask(workspace.load());
        show(language);
        QWidget* panel = child(QStringLiteral("workspace-panel"));
        EXPECT_EQ(toolLine("tool-python")->color(), QColor::fromRgba(0xFFFFB020));
        EXPECT_TRUE(child(QStringLiteral("ws-open-vscode"))->isVisible());
        // Cut from the whole screen, so the window's own background is behind the panel.
        const QRect area(panel->mapTo(root.get(), QPoint(0, 0)) - QPoint(8, 8), panel->size() + QSize(16, 16));
        if (!folder.isEmpty()) root->grab(area).save(folder + QStringLiteral("/workspace-panel-%1.png").arg(language));

        QTemporaryDir target;
        picked = target.path();
        host->setFaults(R"({"paths": {"*": {"delay_ms": 300}}})");
        click(child(QStringLiteral("ws-create")));
        // Waits until at least three files are done, so the second picture shows a download
        // partway through.
        ASSERT_TRUE(QTest::qWaitFor([&] { return workspace.busy() && workspace.done() >= 3; }, waitLimit * 2));
        EXPECT_TRUE(child(QStringLiteral("ws-spinner"))->isVisible());
        // A short pause lets the spinner and progress text repaint before the grab.
        QTest::qWait(100);
        if (!folder.isEmpty()) {
            root->grab(area).save(folder + QStringLiteral("/workspace-panel-downloading-%1.png").arg(language));
        }
        // Clearing the delay lets the remaining downloads finish quickly.
        host->setFaults({});
        // Any outcome message will do; reading it also closes the dialog.
        EXPECT_FALSE(takeMessage(waitLimit * 3).isEmpty());
        // Destroys this language's window before the next round builds its own.
        root.reset();
    }
}

}  // namespace
}  // namespace corvane
