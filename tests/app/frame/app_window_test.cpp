/*
 * Tests AppWindow's bounds text format and its on-screen rule as pure static functions, then real
 * windows opened through the coroutine init against an in-memory settings store under the key for
 * garage. The fixture chooses the stored text, the minimum size and the list of display areas. The
 * close tests check that bounds are written once and that hooks run in order, even when one is
 * async or throws. They also check that the window deletes itself only after every hook is done.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "app/frame/app_window.h"
#include "core/storage/settings_keys.h"
#include "support/memory_settings_store.h"
#include "support/run_task.h"

namespace corvane {
namespace {

using testing::MemorySettingsStore;

// Size used when no usable bounds are stored. minimumSize is also the floor that restored bounds
// are raised to.
const QSize defaultSize{1035, 827};
const QSize minimumSize{360, 220};
// A single display whose usable area is 1920 by 1040.
const std::vector<QRect> oneDisplay{QRect(0, 0, 1920, 1040)};

TEST(BoundsText, ParsesOnlyFourIntegersWithAUsableSize) {
    struct Case {
        std::optional<QString> text;
        std::optional<QRect> bounds;
    };
    // Refused: a wrong field count, an empty or non-integer field, a width of 90 or a height of
    // 99. A size of 100 by 100 is kept, and negative positions are allowed for a display left of
    // or above the origin.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {QStringLiteral("100,100,1035,827"), QRect(100, 100, 1035, 827)},
        {QStringLiteral("-1920,-8,400,300"), QRect(-1920, -8, 400, 300)},
        {QStringLiteral("100,100,1035"), std::nullopt},
        {QStringLiteral("100,100,1035,827,5"), std::nullopt},
        {QStringLiteral("100,100,1035,x"), std::nullopt},
        {QStringLiteral("100,100,,827"), std::nullopt},
        {QStringLiteral("100,100,90,827"), std::nullopt},
        {QStringLiteral("100,100,1035,99"), std::nullopt},
        {QStringLiteral("100,100,100,100"), QRect(100, 100, 100, 100)},
        {QString(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppWindow::parseBounds(c.text), c.bounds) << c.text.value_or(QStringLiteral("<none>")).toStdString();
}

TEST(BoundsText, RoundsHalvesAwayFromZero) {
    // Halves go away from zero: -20.5 becomes -21 and 1000.5 becomes 1001, while 100.4 becomes
    // 100.
    EXPECT_EQ(AppWindow::formatBounds(QRectF(100.4, -20.5, 1000.5, 827)), QStringLiteral("100,-21,1001,827"));
    EXPECT_EQ(AppWindow::parseBounds(AppWindow::formatBounds(QRectF(-8, 0, 400, 300))), QRect(-8, 0, 400, 300));
}

TEST(TitleStrip, NeedsAHundredTwentyByThirtyOnOneDisplay) {
    struct Case {
        QRect bounds;
        std::vector<QRect> areas;
        bool visible;
        const char* why;
    };
    const std::vector<QRect> twoDisplays{QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)};
    // The top strip of the window must overlap one display by at least 120 wide and 30 high. At x
    // 1850 only 70 of the 1920 width overlaps, and at 1800 exactly 120 does. At y -20 only 10 of
    // the 30 rows are on the display, and an empty display list counts every bounds as visible.
    const Case cases[] = {
        {QRect(100, 100, 1035, 827), oneDisplay, true, "well inside"},
        {QRect(1850, 100, 1035, 827), oneDisplay, false, "70 wide overlap"},
        {QRect(1800, 100, 1035, 827), oneDisplay, true, "exactly 120 wide"},
        {QRect(100, 1025, 1035, 827), oneDisplay, false, "15 high overlap at the bottom"},
        {QRect(100, 1010, 1035, 827), oneDisplay, true, "exactly 30 high"},
        {QRect(100, -20, 1035, 827), oneDisplay, false, "title bar 20 above the top"},
        {QRect(1850, 100, 1035, 827), twoDisplays, true, "mostly on the second display"},
        {QRect(5000, 5000, 400, 300), {}, true, "no display known"},
    };
    for (const Case& c : cases) EXPECT_EQ(AppWindow::isOnScreen(c.bounds, c.areas), c.visible) << c.why;
}

// Holds the settings store and a guarded pointer to the open window. The pointer turns null once
// the window deletes itself after closing.
class AppWindowTest : public ::testing::Test {
protected:
    ~AppWindowTest() override {
        // The window may already have deleted itself; QPointer makes that case detectable.
        if (window) delete window.data();
    }

    AppWindow* open(std::optional<QString> stored, QSize minimum = minimumSize,
                    std::vector<QRect> areas = oneDisplay) {
        // Stored under the garage window key before init reads it, so init sees the text.
        if (stored) settings->values.insert(SettingsKeys::window(QStringLiteral("garage")), *stored);
        window = testing::runTask(AppWindow::init(defaultSize, QStringLiteral("garage"), minimum, settings,
                                                QStringLiteral("Corvane - Garaj"), [areas] { return areas; }));
        return window;
    }

    // Waits until the window has run its hooks and deleted itself.
    void waitUntilGone() {
        // Polls up to 100 times at 5 ms, about half a second, for the window to delete itself.
        for (int i = 0; i < 100 && window; ++i) QTest::qWait(5);
        ASSERT_TRUE(window.isNull());
    }

    std::shared_ptr<MemorySettingsStore> settings = std::make_shared<MemorySettingsStore>();
    QPointer<AppWindow> window;
};

TEST_F(AppWindowTest, OpensAtVisibleSavedBounds) {
    open(QStringLiteral("100,100,1035,827"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvane - Garaj"));
    EXPECT_EQ(window->currentBounds(), QRect(100, 100, 1035, 827));
    EXPECT_FALSE(window->isCentred());
    EXPECT_EQ(window->minimumSize(), minimumSize);
}

TEST_F(AppWindowTest, CentresSavedBoundsThatNoDisplayShowsButKeepsTheirSize) {
    // x 1850 fails the 120-wide rule on the single display, so the position is replaced while the
    // saved size is kept.
    open(QStringLiteral("1850,100,1035,827"));
    EXPECT_TRUE(window->isCentred());
    EXPECT_EQ(window->size(), QSize(1035, 827));
    EXPECT_NE(window->pos(), QPoint(1850, 100));
}

TEST_F(AppWindowTest, OpensAtTheDefaultSizeWithoutUsableBounds) {
    for (const char* stored : {"", "100,100,90,827", "1,2,3", "1,2,3,four"}) {
        settings->values.clear();
        open(QString::fromLatin1(stored));
        EXPECT_EQ(window->size(), defaultSize) << stored;
        EXPECT_FALSE(window->isCentred()) << stored;
        // Deleted by hand because each pass opens a new window into the same pointer.
        delete window.data();
    }
}

TEST_F(AppWindowTest, RaisesASmallSavedSizeToTheMinimumAtTheSavedPlace) {
    // A saved 200 by 150 is below the 360 by 220 minimum. The size is raised and the position
    // 200,150 is kept.
    open(QStringLiteral("200,150,200,150"));
    EXPECT_EQ(window->currentBounds(), QRect(200, 150, 360, 220));
}

TEST_F(AppWindowTest, UsesSavedBoundsAsTheyAreWhenNoDisplayIsListed) {
    open(QStringLiteral("5000,5000,400,300"), minimumSize, {});
    EXPECT_EQ(window->currentBounds(), QRect(5000, 5000, 400, 300));
}

TEST_F(AppWindowTest, RepeatedCloseRequestsSaveOnceAndRunTheHooksOnceInOrder) {
    open(QStringLiteral("100,100,1035,827"));
    std::vector<QString> calls;
    window->addCloseHook([&] { calls.push_back(QStringLiteral("release guard")); });
    // A slow hook: the second close request arrives while it waits.
    window->addAsyncCloseHook([&]() -> QCoro::Task<> {
        QTimer timer;
        timer.start(30);
        co_await timer;
        calls.push_back(QStringLiteral("slow"));
    });
    window->addCloseHook([&] { calls.push_back(QStringLiteral("close block")); });
    window->move(140, 160);

    // Two close calls and a system close event arrive while the slow hook waits. The event is left
    // unaccepted, so the window stays until its hooks finish and is saved only once.
    window->close();
    window->close();
    EXPECT_TRUE(window->isVisible()) << "the window stays until its hooks are done";
    QCloseEvent systemClose;
    QCoreApplication::sendEvent(window, &systemClose);
    EXPECT_FALSE(systemClose.isAccepted());
    waitUntilGone();

    // Hooks run in the order they were added, even though the middle one is async.
    EXPECT_EQ(calls, (std::vector<QString>{"release guard", "slow", "close block"}));
    EXPECT_EQ(settings->writes, 1);
    // The saved text has the moved position with the original size.
    EXPECT_EQ(settings->values.value(QStringLiteral("window.garage")).toString(), QStringLiteral("140,160,1035,827"));
}

TEST_F(AppWindowTest, ClosingWithBoundsSavingOffLeavesTheSavedBounds) {
    open(QStringLiteral("100,100,1035,827"));
    bool hookRan = false;
    window->addCloseHook([&] { hookRan = true; });
    window->setBoundsSaving(false);
    window->move(300, 300);
    window->close();
    waitUntilGone();
    EXPECT_TRUE(hookRan);
    // With saving off nothing is written, so the stored text keeps the earlier bounds despite the
    // move.
    EXPECT_EQ(settings->writes, 0);
    EXPECT_EQ(settings->values.value(QStringLiteral("window.garage")).toString(), QStringLiteral("100,100,1035,827"));
}

TEST_F(AppWindowTest, AFailingStoreOrHookDoesNotKeepTheWindowOpen) {
    // Every setString throws, so saving the bounds on close fails.
    struct BrokenStore final : SettingsStore {
        QCoro::Task<std::optional<QString>> getString(QString) override { co_return std::nullopt; }
        QCoro::Task<> setString(QString, QString) override {
            throw std::runtime_error("disk full");
            co_return;
        }
        QCoro::Task<std::optional<bool>> getBool(QString) override { co_return std::nullopt; }
        QCoro::Task<> setBool(QString, bool) override { co_return; }
    };
    window = testing::runTask(AppWindow::init(defaultSize, QStringLiteral("garage"), minimumSize,
                                            std::make_shared<BrokenStore>(), QStringLiteral("Corvane"),
                                            [] { return oneDisplay; }));
    bool laterHookRan = false;
    window->addCloseHook([] { throw std::runtime_error("hook failed"); });
    window->addCloseHook([&] { laterHookRan = true; });
    window->close();
    waitUntilGone();
    // A throwing hook doesn't stop later hooks, and the window still goes away.
    EXPECT_TRUE(laterHookRan);
}

TEST_F(AppWindowTest, AlwaysOnTopFollowsTheRequestAndKeepsTheWindowShown) {
    open(std::nullopt);
    testing::runTask(window->setAlwaysOnTop(true));
    EXPECT_TRUE(window->isAlwaysOnTop());
    // The flag is checked on the native window handle as well as through the widget's own state.
    EXPECT_TRUE(window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    // In Qt, changing window flags can hide a widget, so the window must be visible again after
    // the change.
    EXPECT_TRUE(window->isVisible());
    testing::runTask(window->setAlwaysOnTop(false));
    EXPECT_FALSE(window->isAlwaysOnTop());
    EXPECT_FALSE(window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

}  // namespace
}  // namespace corvane
