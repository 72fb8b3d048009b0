// The launcher's home screen against a real corvane-host: the sidebar's tiles select and
// load, the boxes follow the catalog (spinner, texts, cards), the header and the showcase
// come from the loaded list, a document opens through the link address, the start button
// checks in order, and the connection state follows the client.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/app_args.h"
#include "app/frame/localized_app.h"
#include "app/main_app.h"
#include "core/storage/settings_keys.h"
#include "home/home_screen.h"
#include "home/widgets/catalog_panels.h"
#include "home/widgets/showcase_panel.h"
#include "home/widgets/start_button.h"
#include "simulations/kit/scene/assets.h"
#include "support/host_process.h"
#include "support/host_services.h"
#include "support/memory_settings_store.h"

namespace corvane {
namespace {

using testing::HostProcess;
using testing::runTask;

// Milliseconds allowed for a load against the real host process.
constexpr int waitLimit = 8000;

// One launch request the launcher made, recorded instead of starting a process.
struct StartedProcess {
    std::string program;
    std::vector<std::string> arguments;
};

class HomeScreenTest : public ::testing::Test {
protected:
    // One host process serves the whole suite. Each test leaves it without faults through the
    // destructor, so the next test meets a normally answering host.
    static void SetUpTestSuite() { host = new HostProcess(); }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
    }

    // Members are built in declaration order. makeServices's lambdas use opened, started,
    // startRefusal and runningIds, which are declared before services and so exist by then.
    HomeScreenTest()
        : settings(std::make_shared<testing::MemorySettingsStore>()),
          services(makeServices()),
          workspace(*services.libraries, *settings),
          catalog([this](int index) {
              // Counts catalog fetches, so the language-switch test can show a switch loads
              // nothing new.
              ++fetches;
              return services.docVid->fetch(index);
          }),
          toolchain([](ToolKind) -> QCoro::Task<std::optional<ToolInfo>> { co_return std::nullopt; },
                    [docVid = services.docVid](int index) { return docVid->fetch(index); }),
          update(services.currentVersion, UpdateController::Operations::from(services)),
          scope{services, workspace, catalog, toolchain, update} {}

    ~HomeScreenTest() override {
        // The window goes before the faults are cleared and before the controllers it was built on
        // are destroyed.
        root.reset();
        host->setFaults({});
    }

    HomeServices makeServices() {
        HomeServices services = testing::hostServices(*host, settings);
        services.launcher = std::make_shared<SimLauncher>(
            "/opt/corvane/corvane", AppArgs::forSimulation,
            [this](const std::string& program, const std::vector<std::string>& arguments) {
                started.push_back({program, arguments});
                return startRefusal;
            },
            [this](std::string_view id) { return runningIds.contains(std::string(id)); });
        // Records every address and answers openAccepted, letting a test make the system refuse a
        // link.
        services.openUrl = [this](QUrl url) -> QCoro::Task<bool> {
            opened.push_back(url);
            co_return openAccepted;
        };
        return services;
    }

    void show(const QString& language) {
        // LocalizedApp builds the HomeScreen through this factory with itself as parent. Language
        // requests from the screen are recorded in switched and not applied.
        root = std::make_unique<LocalizedApp>(language, [this](QWidget* parent) {
            const QString current = static_cast<LocalizedApp*>(parent)->languageCode();
            return new HomeScreen(scope, launcherSimulations(), current, [this](QString code) { switched.push_back(code); },
                                  assetRoot(), parent);
        });
        // 654 is the height the layout test measures the status bar against.
        root->resize(1000, 654);
        root->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(root.get()));
    }

    template <class T = QWidget>
    T* child(const QString& name) const {
        return root->findChild<T*>(name);
    }

    void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // True once a simulation is selected and no load runs; a failed load counts as loaded, which
    // the failure test relies on.
    bool loaded() const { return !catalog.loading() && catalog.selected(); }

    // The text of the message dialog that is open now, closed after reading; empty if none.
    QString takeMessage() {
        QDialog* dialog = nullptr;
        // Waits up to 2 s for the visible message dialog. The wait's result is discarded because
        // the check after it decides; reject closes the dialog, and the short wait lets the close
        // be processed.
        static_cast<void>(QTest::qWaitFor([&] {
            dialog = root->findChild<QDialog*>(QStringLiteral("message-dialog"));
            return dialog && dialog->isVisible();
        }, 2000));
        if (!dialog || !dialog->isVisible()) return {};
        const QString text = dialog->findChild<QLabel*>(QStringLiteral("message-text"))->text();
        dialog->reject();
        QTest::qWait(10);
        return text;
    }

    QString noticeOf(const QString& box) const {
        const auto* notice = child<QWidget>(box)->findChild<QLabel*>(QStringLiteral("catalog-notice"));
        // Empty when the box has no notice label or the label is hidden; the box itself must
        // exist.
        return notice && notice->isVisible() ? notice->text() : QString();
    }

    static HostProcess* host;
    std::shared_ptr<testing::MemorySettingsStore> settings;
    std::vector<QUrl> opened;
    bool openAccepted = true;
    std::vector<StartedProcess> started;
    std::optional<std::string> startRefusal;
    std::set<std::string> runningIds;
    std::vector<QString> switched;
    int fetches = 0;
    HomeServices services;
    WorkspaceController workspace;
    CatalogController catalog;
    ToolchainController toolchain;
    UpdateController update;
    HomeScope scope;
    std::unique_ptr<LocalizedApp> root;
};

HostProcess* HomeScreenTest::host = nullptr;

TEST_F(HomeScreenTest, TheTilesListTheFourSimulationsAndTheBoxesAskForAChoice) {
    show(QStringLiteral("tr"));
    const char* ids[] = {"room", "garage", "elevator", "self_driving"};
    int previousTop = -1;
    for (const char* id : ids) {
        QWidget* tile = child(QStringLiteral("sim-") + QLatin1String(id));
        ASSERT_NE(tile, nullptr) << id;
        // Each tile's y is greater than the one before, so the tiles stack top to bottom in this
        // order.
        EXPECT_GT(tile->y(), previousTop) << id << " stands below the one before";
        previousTop = tile->y();
    }
    EXPECT_EQ(child(QStringLiteral("sim-garage"))->findChildren<QLabel*>().last()->text(), QStringLiteral("Garaj"));
    // With nothing selected, both boxes ask for a choice, the header is empty and the connection
    // status shows "-".
    EXPECT_EQ(noticeOf(QStringLiteral("documents-panel")), QStringLiteral("Öncelikle, Sol menüden Simülasyon Seçiniz."));
    EXPECT_EQ(noticeOf(QStringLiteral("videos-panel")), QStringLiteral("Öncelikle, Sol menüden Simülasyon Seçiniz."));
    EXPECT_TRUE(child<QLabel>(QStringLiteral("sim-header"))->text().isEmpty());
    EXPECT_TRUE(child<QLabel>(QStringLiteral("connection-status"))->text() == QStringLiteral("Bağlantı: -"));
}

TEST_F(HomeScreenTest, ChoosingATileLoadsItsHeaderDocumentsVideosAndShowcase) {
    show(QStringLiteral("en"));
    click(child(QStringLiteral("sim-garage")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded(); }, waitLimit));
    EXPECT_FALSE(catalog.failed());
    EXPECT_EQ(child<QLabel>(QStringLiteral("sim-header"))->toolTip(),
              QStringLiteral("Garage: motorised door, warning light and keypad"));
    // Document cards carry object names starting with "doc-" and video cards with "video-", which
    // these patterns match.
    const auto documents = child(QStringLiteral("documents-panel"))->findChildren<QWidget*>(QRegularExpression("^doc-"));
    EXPECT_EQ(documents.size(), 4);
    const auto videos = child(QStringLiteral("videos-panel"))->findChildren<QWidget*>(QRegularExpression("^video-"));
    ASSERT_EQ(videos.size(), 1);
    EXPECT_EQ(videos[0]->toolTip(), QStringLiteral("Lesson: Open and Stop the Garage Door"));
    auto* showcase = child<ShowcasePanel>(QStringLiteral("showcase-panel"));
    // The showcase picture arrives after the list loads, so it is waited for on its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !showcase->picture().isNull(); }, waitLimit));
    EXPECT_EQ(child<QLabel>(QStringLiteral("connection-status"))->text(), QStringLiteral("Connection Status: Ok"));

    // A document opens through the link address in the launcher's language.
    click(child(QStringLiteral("doc-garaj_slotlar")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }, 1000));
    // The opened address is built from the document's id and the launcher's language, here "en".
    EXPECT_EQ(opened.back(), host->endpoints().link(QStringLiteral("garaj_slotlar"), QStringLiteral("en")));
}

TEST_F(HomeScreenTest, TheLastClickedTileWinsOverADelayedReply) {
    show(QStringLiteral("tr"));
    // Every path is delayed 1500 ms, so the garage's request is held while the faults are cleared
    // before the room click. The 1800 ms wait afterwards outlasts that delay, letting the garage's
    // reply arrive after the room's.
    host->setFaults(R"({"paths": {"*": {"delay_ms": 1500}}})");
    click(child(QStringLiteral("sim-garage")));
    QTest::qWait(200);  // the garage's request is at the host, held back
    host->setFaults({});
    click(child(QStringLiteral("sim-room")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded(); }, waitLimit));
    QTest::qWait(1800);  // the garage's reply has come and gone
    EXPECT_EQ(catalog.selected()->id, QStringLiteral("room"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("sim-header"))->toolTip(),
              QStringLiteral("Akıllı Oda: lamba, klima, perde ve sensörler"));
}

TEST_F(HomeScreenTest, AHostThatFailsShowsTheFailureTextAndARedStateThatTurnsGreenAgain) {
    show(QStringLiteral("tr"));
    // Every path answers 503, so the load ends as a failure: both boxes show the failure text, the
    // status shows the error and no picture is set.
    host->setFaults(R"({"paths": {"*": {"status": 503}}})");
    click(child(QStringLiteral("sim-elevator")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded(); }, waitLimit));
    EXPECT_EQ(noticeOf(QStringLiteral("documents-panel")), QStringLiteral("İçerik yüklenemedi."));
    EXPECT_EQ(noticeOf(QStringLiteral("videos-panel")), QStringLiteral("İçerik yüklenemedi."));
    EXPECT_EQ(child<QLabel>(QStringLiteral("connection-status"))->text(), QStringLiteral("Bağlantı: Hata"));
    EXPECT_TRUE(child<ShowcasePanel>(QStringLiteral("showcase-panel"))->picture().isNull());

    host->setFaults({});
    // With the faults cleared, clicking the same tile reloads it and the status turns back to
    // Tamam.
    click(child(QStringLiteral("sim-elevator")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded(); }, waitLimit));
    EXPECT_EQ(child<QLabel>(QStringLiteral("connection-status"))->text(), QStringLiteral("Bağlantı: Tamam"));
    EXPECT_TRUE(noticeOf(QStringLiteral("documents-panel")).isEmpty());
}

TEST_F(HomeScreenTest, TheStartButtonChecksSelectionThenFolderThenStarts) {
    show(QStringLiteral("tr"));
    auto* start = child<StartButton>(QStringLiteral("start-simulation"));
    click(start);
    EXPECT_EQ(takeMessage(), QStringLiteral("Öncelikle, Sol menüden Simülasyon Seçiniz."));

    click(child(QStringLiteral("sim-self_driving")));
    // A path stored as the empty text counts as no folder, so the folder message shows and nothing
    // starts.
    settings->values.insert(SettingsKeys::workspacePath(), QString());  // stored as the empty text
    runTask(workspace.load());
    click(start);
    EXPECT_EQ(takeMessage(), QStringLiteral("Öncelikle, Proje Klasörü Oluşturun."));
    EXPECT_TRUE(started.empty());

    settings->values.insert(SettingsKeys::workspacePath(), QStringLiteral("/home/ogrenci/proje"));
    runTask(workspace.load());
    click(start);
    // A short wait before the launch request is checked.
    QTest::qWait(50);
    EXPECT_TRUE(takeMessage().isEmpty()) << "a started simulation says nothing";
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, "/opt/corvane/corvane");
    // The arguments carry the selected simulation id and the screen's language.
    EXPECT_EQ(started[0].arguments, (std::vector<std::string>{"--sim=self_driving", "--lang=tr"}));

    // A running simulation is caught before any start, so started does not grow for this click.
    runningIds.insert("self_driving");
    click(start);
    EXPECT_EQ(takeMessage(), QStringLiteral("Bu simülasyon zaten açık."));
    runningIds.clear();
    startRefusal = "Permission denied";
    click(start);
    EXPECT_EQ(takeMessage(), QStringLiteral("Simülasyon başlatılamadı: Permission denied"));
    // Two entries: the first start and the refused one; the "already open" click never reached the
    // start function.
    EXPECT_EQ(started.size(), 2u);
}

// At the window's default height a filled workspace panel leaves less than the showcase row's
// full height: the row gives way rather than running under the status bar, and takes its full
// height again as soon as the window has room for it.
TEST_F(HomeScreenTest, TheShowcaseRowFitsAboveTheStatusBarAndIsFullHeightWhereThereIsRoom) {
    // A workspace with both C++ and Python set fills the workspace panel, making the screen need
    // more than 654 px.
    settings->values.insert(SettingsKeys::workspacePath(), QStringLiteral("/home/ogrenci/proje"));
    settings->values.insert(SettingsKeys::workspaceCpp(), true);
    settings->values.insert(SettingsKeys::workspacePython(), true);
    runTask(workspace.load());
    show(QStringLiteral("en"));
    click(child(QStringLiteral("sim-room")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return loaded(); }, 5000));

    const auto bottomOf = [this](const QString& name) {
        QWidget* widget = child(name);
        return widget->mapTo(root.get(), QPoint(0, widget->height())).y();
    };
    QTest::qWait(20);
    // A screen that needs more than the window has pushes the status bar out of it.
    EXPECT_EQ(bottomOf(QStringLiteral("status-bar")), 654);
    const int statusTop = child(QStringLiteral("status-bar"))->mapTo(root.get(), QPoint(0, 0)).y();
    // At least 14 px must separate the start button and the showcase from the status bar's top.
    EXPECT_LE(bottomOf(QStringLiteral("start-simulation")) + 14, statusTop);
    EXPECT_LE(bottomOf(QStringLiteral("showcase-panel")) + 14, statusTop);
    EXPECT_GE(child(QStringLiteral("start-simulation"))->height(), 200);

    // At 860 px there is room, so both rows take their full 310 px.
    root->resize(1000, 860);
    QTest::qWait(20);
    EXPECT_EQ(child(QStringLiteral("start-simulation"))->height(), 310);
    EXPECT_EQ(child(QStringLiteral("showcase-panel"))->height(), 310);
}

TEST_F(HomeScreenTest, ALinkTheSystemWillNotOpenIsToldWithItsFullAddress) {
    show(QStringLiteral("en"));
    // The system now refuses every link, so the message must show the full address the launcher
    // built.
    openAccepted = false;
    click(child(QStringLiteral("sim-room")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded(); }, waitLimit));
    click(child(QStringLiteral("video-ders_oda_lamba")));
    EXPECT_EQ(takeMessage(), QStringLiteral("Link could not be opened: ") +
                                 host->endpoints().link(QStringLiteral("ders_oda_lamba"), QStringLiteral("en")).toString());
    // The web documents link is still recorded when refused but shows no message.
    click(child(QStringLiteral("web-docs")));
    EXPECT_EQ(opened.back(), host->endpoints().webDocs());
    EXPECT_TRUE(takeMessage().isEmpty()) << "the web documents link shows no message";
}

TEST_F(HomeScreenTest, TheLanguageButtonsShowTheCurrentLanguageAndAskForTheOther) {
    show(QStringLiteral("en"));
    auto* en = child<QPushButton>(QStringLiteral("lang-en"));
    auto* tr = child<QPushButton>(QStringLiteral("lang-tr"));
    ASSERT_TRUE(en && tr);
    // The current language's button is disabled and the other one asks for a switch, recorded in
    // switched.
    EXPECT_FALSE(en->isEnabled());
    EXPECT_TRUE(tr->isEnabled());
    EXPECT_LT(en->x(), tr->x()) << "En stands first";
    click(tr);
    EXPECT_EQ(switched, std::vector<QString>{QStringLiteral("tr")});
}

TEST_F(HomeScreenTest, SwitchingTheLanguageChangesTitlesHeaderAndShowcaseWithoutANewFetch) {
    show(QStringLiteral("tr"));
    click(child(QStringLiteral("sim-garage")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded(); }, waitLimit));
    EXPECT_EQ(child(QStringLiteral("doc-baslarken"))->toolTip(), QStringLiteral("Başlarken"));
    // The switch rebuilds titles, header and showcase from the content already loaded, so fetches
    // stays at 1.
    root->setLanguage(QStringLiteral("en"));
    EXPECT_EQ(child(QStringLiteral("doc-baslarken"))->toolTip(), QStringLiteral("Getting Started"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("sim-header"))->toolTip(),
              QStringLiteral("Garage: motorised door, warning light and keypad"));
    auto* showcase = child<ShowcasePanel>(QStringLiteral("showcase-panel"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !showcase->picture().isNull(); }, waitLimit));
    EXPECT_EQ(fetches, 1);
}

TEST_F(HomeScreenTest, APictureReplyThatIsNoPictureLeavesNothing) {
    // A loader with an empty root rejects an HTML page, a missing file, a picture over its
    // 4096-byte limit and an address without a scheme; the real picture is 620 px high.
    PictureLoader loader{QString()};
    const auto page = runTask(loader.load(host->url(QStringLiteral("docs2/tr/baslarken.html"))));
    EXPECT_FALSE(page) << "an HTML page is not a picture";
    const auto missing = runTask(loader.load(host->url(QStringLiteral("showcase/nothing.png"))));
    EXPECT_FALSE(missing);
    PictureLoader small(QString(), std::chrono::seconds(5), 4096);
    EXPECT_FALSE(runTask(small.load(host->url(QStringLiteral("showcase/garage.png"))))) << "larger than its limit";
    const auto picture = runTask(loader.load(host->url(QStringLiteral("showcase/garage.png"))));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->height(), 620);
    EXPECT_FALSE(runTask(loader.load(QUrl(QStringLiteral("garage.png"))))) << "an address without a scheme";
}

TEST(DocVidIconTest, TheIconNumberIsLimitedToZeroToSix) {
    // Icon numbers are clamped to 0 to 6: 9 gives icon_6, while -1 and INT64_MIN give icon_0.
    const std::pair<qint64, const char*> cases[] = {{0, "icon_0"}, {3, "icon_3"}, {6, "icon_6"}, {9, "icon_6"},
                                                    {-1, "icon_0"}, {INT64_MIN, "icon_0"}};
    for (const auto& [icon, name] : cases)
        EXPECT_EQ(docVidIconPath(QStringLiteral("/r"), icon),
                  QStringLiteral("/r/assets/images/docvid/") + QLatin1String(name) + QStringLiteral(".png"))
            << icon;
}

}  // namespace
}  // namespace corvane
