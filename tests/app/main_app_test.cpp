// The launcher's start-up in this process: its language (command line, then the stored
// one, then Turkish; only the switch stores one), its window, and controllers that survive a
// language switch. The service host is not running: the launcher comes up all the same.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "app/app_args.h"
#include "app/main_app.h"
#include "support/memory_settings_store.h"
#include "core/l10n/app_localizations.h"
#include "core/storage/settings_keys.h"
#include "support/run_task.h"

namespace corvane {
namespace {

// Runs the launcher with an in-memory store, one 1920 by 1040 display, the test binary's folder as
// asset root, and services aimed at an address where nothing listens.
class MainAppTest : public ::testing::Test {
protected:
    MainAppTest() {
        environment.openSettings = [this] { return settings; };
        environment.screens = [] { return std::vector<QRect>{QRect(0, 0, 1920, 1040)}; };
        environment.assetRoot = QCoreApplication::applicationDirPath();
        environment.services = [this](std::shared_ptr<SettingsStore> store, std::function<void()> closeWindow) {
            // Nothing listens on port 1: every exchange fails at once.
            HomeServices services = HomeServices::production(std::move(store), AppArgs::forSimulation,
                                                             std::move(closeWindow));
            const Endpoints nowhere(QUrl(QStringLiteral("http://127.0.0.1:1/")));
            services.endpoints = nowhere;
            // The document service is rebuilt on the same api with the unreachable endpoints, so
            // it doesn't keep the production ones.
            services.docVid = std::make_shared<DocVidService>(*services.api, nowhere);
            services.pictures = std::make_shared<PictureLoader>(QString());
            return services;
        };
    }
    // Closes any window still open, so no test leaves one behind for the next.
    ~MainAppTest() override { close(); }

    AppWindow* run(std::optional<QString> language) {
        window = testing::runTask(runMainApp(std::move(language), environment));
        return window;
    }
    void close() {
        if (!window) return;
        window->close();
        // Waits up to 200 times 5 ms, about one second, for the window to delete itself.
        for (int i = 0; i < 200 && window; ++i) QTest::qWait(5);
    }
    template <class T = QWidget>
    T* child(const QString& name) const {
        return window->findChild<T*>(name);
    }
    // A tile is named sim-<id>, and its last QLabel child holds the shown name.
    QString tileName(const char* id) const {
        return child(QStringLiteral("sim-") + QLatin1String(id))->findChildren<QLabel*>().last()->text();
    }

    std::shared_ptr<testing::MemorySettingsStore> settings = std::make_shared<testing::MemorySettingsStore>();
    MainAppEnvironment environment;
    QPointer<AppWindow> window;
};

TEST_F(MainAppTest, OpensTheMainWindowInTurkishWhenNothingSaysOtherwise) {
    run(std::nullopt);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->name(), QStringLiteral("main"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvane"));
    // The main window's default size is 1000 by 680, with a minimum of 860 by 600.
    EXPECT_EQ(window->size(), QSize(1000, 680));
    EXPECT_EQ(window->minimumSize(), QSize(860, 600));
    EXPECT_EQ(AppLocalizations::current().localeName, QStringLiteral("tr"));
    EXPECT_EQ(tileName("self_driving"), QStringLiteral("Otonom Sürüş"));
    EXPECT_NE(child(QStringLiteral("start-simulation")), nullptr);
}

TEST_F(MainAppTest, TheCommandLinesLanguageWinsAndIsNotStored) {
    settings->values.insert(SettingsKeys::language(), QStringLiteral("tr"));
    run(QStringLiteral("en"));
    EXPECT_EQ(tileName("self_driving"), QStringLiteral("Self Driving"));
    close();
    // The stored tr survives, because a command-line language is never written.
    EXPECT_EQ(settings->values.value(SettingsKeys::language()).toString(), QStringLiteral("tr"));
}

TEST_F(MainAppTest, TheLanguageSwitchChangesEveryTextStoresItAndKeepsTheSelection) {
    run(QStringLiteral("en"));
    QTest::mouseClick(child(QStringLiteral("sim-garage")), Qt::LeftButton);
    // Up to 8 seconds for the failed exchange with the absent host to show as an error.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto* status = child<QLabel>(QStringLiteral("connection-status"));
        return status && status->text() == QStringLiteral("Connection Status: Error");
    }, 8000)) << "the host is down: the state turns to error";

    QTest::mouseClick(child<QPushButton>(QStringLiteral("lang-tr")), Qt::LeftButton);
    // The English button becoming enabled again is taken as the switch having finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return child<QPushButton>(QStringLiteral("lang-en"))->isEnabled(); }, 2000));
    EXPECT_EQ(tileName("garage"), QStringLiteral("Garaj"));
    // A bold name marks the selected tile, so the selection survives the rebuild.
    EXPECT_TRUE(child(QStringLiteral("sim-garage"))->findChildren<QLabel*>().last()->font().bold())
        << "the garage stays selected";
    EXPECT_EQ(child<QLabel>(QStringLiteral("connection-status"))->text(), QStringLiteral("Bağlantı: Hata"));
    EXPECT_EQ(child(QStringLiteral("documents-panel"))->findChild<QLabel*>(QStringLiteral("catalog-notice"))->text(),
              QStringLiteral("İçerik yüklenemedi."));
    EXPECT_EQ(settings->values.value(SettingsKeys::language()).toString(), QStringLiteral("tr"));

    close();
    // With no command-line language, this second run reads the tr the switch stored.
    run(std::nullopt);
    EXPECT_EQ(tileName("elevator"), QStringLiteral("Asansör")) << "the next start uses the stored choice";
}

TEST_F(MainAppTest, AStoredSmallerWindowStillHasTheMinimumSize) {
    settings->values.insert(SettingsKeys::window(QStringLiteral("main")), QStringLiteral("100,100,500,400"));
    run(std::nullopt);
    // The stored 500 by 400 is raised to at least the 860 by 600 minimum.
    EXPECT_GE(window->width(), 860);
    EXPECT_GE(window->height(), 600);
}

}  // namespace
}  // namespace corvane
