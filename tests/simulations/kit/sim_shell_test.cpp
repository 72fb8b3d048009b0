/*
 * Drives a SimShell inside an AppWindow with a counter simulation whose one 10 ms ticker adds 1 to
 * slot 0 at each step and whose reset clears memory and writes 7 to slot 1. The shell takes its
 * time from the fixture's now, so a test moves time and runs one display frame with frameAfter by
 * calling the frame ticker's tick itself. The checks cover the speed slider and label, steps and
 * notifications per frame at each speed, pause, resume and restart, the compact menu bar, the
 * dimmed paused panel, hiding the manual controls, the error indicator, always-on-top, and Exit
 * from the File menu.
 */
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "app/frame/app_window.h"
#include "app/frame/localized_app.h"
#include "support/memory_settings_store.h"
#include "simulations/kit/scene/scene_images.h"
#include "simulations/kit/scene/scene_view.h"
#include "simulations/kit/shell/menu_button.h"
#include "simulations/kit/shell/sim_menu_bar.h"
#include "simulations/kit/shell/sim_shell.h"
#include "simulations/kit/shell/sim_speed.h"
#include "simulations/kit/simulation_module.h"
#include "support/run_task.h"

namespace corvane {
namespace {

constexpr int stepsSlot = 0;
constexpr int sensorSlot = 1;
// The slot errorActive reads; 1 means the error indicator shows.
constexpr int errorSlot = 183;
constexpr Micros period{10'000};

// One ticker of 10 ms that counts its steps in slot 0; reset publishes 7 in slot 1.
class CounterModel final : public SimulationModel {
public:
    // reset is called here too, so a fresh model already holds what a restart gives.
    explicit CounterModel(SharedMemory& memory) : SimulationModel(memory) { reset(); }
    void reset() override {
        memory().clear();
        memory().write(sensorSlot, 7);
    }

protected:
    std::vector<SimTicker> createTickers() override {
        return {SimTicker::fixed(period, [this] { memory().write(stepsSlot, memory().read(stepsSlot) + 1); })};
    }
};

ModuleDescriptor counterDescriptor(ControlsPlacement placement) {
    ModuleDescriptor d;
    d.id = "counter";
    d.logicalSize = {400, 300};
    d.imageSize = {800, 600};
    d.controlsPlacement = placement;
    // The panel's height with the controls below the scene, its width with them at the right; the
    // tests read 120 and 270 back.
    d.panelExtent = placement == ControlsPlacement::bottom ? 120 : 270;
    return d;
}

// Manual controls: one button that counts its clicks. With a fixed panel, as the elevator has.
class CounterModule final : public SimulationModule {
public:
    CounterModule(const ModuleDescriptor& d, bool fixedPanel) : SimulationModule(d), m_fixedPanel(fixedPanel) {}
    SceneLayers layers(const SimulationModel&) const override { return {}; }
    QWidget* createManualControls(QWidget* parent) const override {
        auto* button = new QPushButton(QStringLiteral("Press"), parent);
        // Clicks are counted on the module, where the paused-panel test reads them.
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        return button;
    }
    QWidget* createFixedPanel(QWidget* parent, const QString&) const override {
        // A null result means the module has no fixed panel.
        return m_fixedPanel ? new QLabel(QStringLiteral("Cabin"), parent) : nullptr;
    }
    bool errorActive(const SimulationModel& model) const override { return model.memory().read(errorSlot) == 1; }

    mutable int clicks = 0;

private:
    bool m_fixedPanel;
};

class SimShellTest : public ::testing::Test {
protected:
    ~SimShellTest() override {
        // The QPointer becomes null once the window deletes itself, as the Exit test makes it do,
        // so the window is deleted here only while it still exists.
        if (window) delete window.data();
    }

    void build(ControlsPlacement placement = ControlsPlacement::bottom, bool fixedPanel = false, int width = 1035) {
        descriptor = counterDescriptor(placement);
        // The module lives in the fixture so it outlives the window and the shell built from it.
        module = std::make_unique<CounterModule>(descriptor, fixedPanel);
        window = testing::runTask(AppWindow::init(QSize(width, 600), QStringLiteral("counter"), QSize(360, 220), settings,
                                                QStringLiteral("Corvane - Counter"), [] { return std::vector<QRect>{}; }));
        // Counts close hooks so the Exit test can check they ran once.
        window->addCloseHook([this] { ++hooksRun; });
        auto memory = std::make_shared<LocalSharedMemory>();
        // block reads and writes the same memory the shell's model works on.
        block = memory.get();
        auto model = std::make_unique<CounterModel>(*memory);
        auto images = std::make_shared<const SceneImages>(QSize(800, 600), QHash<QString, QImage>{});
        // The factory captures model by reference and moves it into the shell, and shell is used
        // just below, so this relies on setContent calling the factory before it returns, while
        // the local model still exists.
        window->setContent(new LocalizedApp(QStringLiteral("en"), [&, memory, images](QWidget* parent) mutable {
            shell = new SimShell(*module, memory, std::move(model), images, MenuIcons{}, QString(), window, parent,
                                 [this] { return now; });
            return shell;
        }));
        shell->model().addListener([this] { ++notifications; });
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    template <class T = QWidget>
    T* find(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    QString speedText() const { return find<QLabel>("sim-speed-label")->text(); }
    void click(const char* name) { QTest::mouseClick(find(name), Qt::LeftButton); }
    // One display frame after `advance` of wall-clock time.
    void frameAfter(Micros advance) {
        // Moves the time the shell reads, then runs one frame by hand.
        now += advance;
        shell->frameTicker().tick();
    }
    int steps() const { return block->read(stepsSlot); }
    // Set CORVANE_SHOTS to a folder to look at the windows.
    void shoot(const QString& name) const {
        if (const QString dir = qEnvironmentVariable("CORVANE_SHOTS"); !dir.isEmpty())
            window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    std::shared_ptr<testing::MemorySettingsStore> settings = std::make_shared<testing::MemorySettingsStore>();
    ModuleDescriptor descriptor;
    std::unique_ptr<CounterModule> module;
    QPointer<AppWindow> window;
    SimShell* shell = nullptr;
    SharedMemory* block = nullptr;
    Micros now{0};
    int notifications = 0;
    int hooksRun = 0;
};

TEST(SpeedLabel, WholeSpeedsHaveNoDecimals) {
    const std::pair<double, const char*> cases[] = {
        {1.0, "1×"}, {10.0, "10×"}, {0.25, "0.25×"}, {1.5, "1.5×"}, {0.75, "0.75×"}, {3.0, "3×"}};
    // Whole speeds print with no decimals, others with only the digits they need.
    for (const auto& [speed, label] : cases) EXPECT_EQ(speedLabel(speed), QString::fromUtf8(label));
}

TEST_F(SimShellTest, AFreshWindowRunsAtOneTimesWithTheManualControlsShown) {
    build();
    EXPECT_EQ(speedText(), QStringLiteral("1×"));
    // normalSpeedIndex is the slider position for 1×.
    EXPECT_EQ(find<QSlider>("sim-speed")->value(), normalSpeedIndex);
    EXPECT_TRUE(shell->isRunning());
    EXPECT_TRUE(shell->frameTicker().isActive());
    EXPECT_TRUE(find("sim-manual-controls")->isVisible());
    EXPECT_TRUE(find<MenuButton>("sim-menu-manual")->isHighlighted());
    EXPECT_FALSE(find<MenuButton>("sim-menu-ontop")->isHighlighted());
    EXPECT_EQ(find<MenuButton>("sim-menu-run")->label(), QStringLiteral("Stop Sim"));
    EXPECT_FALSE(find("sim-error")->isVisible());
    // 120 is the panelExtent the descriptor gives the bottom placement.
    EXPECT_EQ(find("sim-control-panel")->height(), 120);
    EXPECT_EQ(find("sim-menu-bar")->height(), 34);
}

TEST_F(SimShellTest, TheSliderSnapsToTheElevenSpeeds) {
    build();
    auto* slider = find<QSlider>("sim-speed");
    EXPECT_EQ(slider->minimum(), 0);
    // Eleven positions, 0 to 10, one per speed; End is the fastest and Home the slowest.
    EXPECT_EQ(slider->maximum(), 10);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(speedText(), QStringLiteral("10×"));
    EXPECT_DOUBLE_EQ(shell->clock().speed(), 10.0);
    QTest::keyClick(slider, Qt::Key_Left);
    // One step left from 10× is 8×: each position holds a fixed speed, not evenly spaced values.
    EXPECT_EQ(speedText(), QStringLiteral("8×"));
    EXPECT_DOUBLE_EQ(shell->clock().speed(), 8.0);
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(speedText(), QStringLiteral("0.25×"));
    EXPECT_EQ(shell->speedIndex(), 0);
}

TEST_F(SimShellTest, NotifiesOncePerFrameInWhichStepsRan) {
    build();
    // 15 ms owes one 10 ms step and keeps 5 ms.
    frameAfter(Micros{15'000});
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(notifications, 1);
    frameAfter(Micros{4'000});  // 9 ms owed: no step, no notification
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(notifications, 1);
    // 9 + 2 = 11 ms owed: one step, with 1 ms kept.
    frameAfter(Micros{2'000});
    EXPECT_EQ(steps(), 2);
    EXPECT_EQ(notifications, 2);
    // Faster than 1x a frame runs all the steps it owes, with one notification.
    auto* slider = find<QSlider>("sim-speed");
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_End);  // 10x
    frameAfter(Micros{35'000});
    // 35 ms at 10× is 350 ms plus the 1 ms kept: 35 steps, within the cap of 80, all in one frame
    // with one notification.
    EXPECT_EQ(steps(), 2 + 35);
    EXPECT_EQ(notifications, 3);
}

// At 1x no frame runs two steps of a ticker, so a learner's program always has a moment
// between them; a stalled frame leaves what it owes to the next frames, up to the clock's
// catch-up allowance of eight steps.
TEST_F(SimShellTest, AStalledFrameRunsOneStepAndLeavesTheRestToTheNextFrames) {
    build();
    // 35 ms owes three and a half periods, yet at 1× only one step runs; 25 ms stays owed.
    frameAfter(Micros{35'000});
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(notifications, 1);
    // Each 1 ms frame adds 1 ms: 26 owed runs a step leaving 16, 17 runs one leaving 7, and 8 is
    // under a period.
    for (const int expected : {2, 3, 3}) {
        frameAfter(Micros{1'000});
        EXPECT_EQ(steps(), expected);
    }
    EXPECT_EQ(notifications, 3);
    // The ten-second stall owes a thousand steps, but across it and the following frames only the
    // 1× cap of eight is ever run.
    frameAfter(Micros{10'000'000});
    for (int n = 0; n < 20; ++n) frameAfter(Micros{0});
    EXPECT_EQ(steps(), 3 + 8);
}

TEST_F(SimShellTest, PauseStopsTheStepsAndResumeDoesNotCatchUp) {
    build();
    frameAfter(Micros{10'000});
    frameAfter(Micros{10'000});
    ASSERT_EQ(steps(), 2);

    // The run button toggles; this click pauses and stops the frame ticker.
    click("sim-menu-run");
    EXPECT_FALSE(shell->isRunning());
    EXPECT_FALSE(shell->frameTicker().isActive());
    EXPECT_EQ(find<MenuButton>("sim-menu-run")->label(), QStringLiteral("Start Sim"));
    // A frame forced while paused runs no steps.
    frameAfter(Micros{10'000'000});
    EXPECT_EQ(steps(), 2);

    click("sim-menu-run");
    EXPECT_TRUE(shell->isRunning());
    // The ten paused seconds are not owed after resuming: 5 ms gives no step, and 10 ms in all
    // gives the next one.
    frameAfter(Micros{5'000});
    EXPECT_EQ(steps(), 2) << "ten paused seconds are not owed";
    frameAfter(Micros{5'000});
    EXPECT_EQ(steps(), 3) << "the model goes on from where it stopped";
}

TEST_F(SimShellTest, RestartWhilePausedShowsTheInitialStateAndStaysPaused) {
    build();
    frameAfter(Micros{50'000});
    block->write(40, 99);  // left by the learner's program
    click("sim-menu-run");
    const int before = notifications;

    // Restart resets the model: memory is cleared, including the learner's slot 40, 7 is written
    // to slot 1, and listeners are notified once, while the shell stays paused.
    click("sim-menu-restart");
    EXPECT_EQ(block->read(stepsSlot), 0);
    EXPECT_EQ(block->read(40), 0);
    EXPECT_EQ(block->read(sensorSlot), 7);
    EXPECT_EQ(notifications, before + 1);
    EXPECT_FALSE(shell->isRunning());
    EXPECT_FALSE(shell->frameTicker().isActive());
}

TEST_F(SimShellTest, RestartDropsThePartialPeriodOwed) {
    build();
    frameAfter(Micros{9'000});
    click("sim-menu-restart");
    // Only the 2 ms after the restart is owed, under the 10 ms period.
    frameAfter(Micros{2'000});
    EXPECT_EQ(steps(), 0) << "the 9 ms owed before the restart are gone";
}

TEST_F(SimShellTest, NarrowWindowsShowIconOnlyButtonsWithTooltips) {
    // A 900 pixel wide window makes the menu bar compact; resized to 1100 below, it is not.
    build(ControlsPlacement::bottom, false, 900);
    auto* manual = find<MenuButton>("sim-menu-manual");
    EXPECT_TRUE(find<SimMenuBar>("sim-menu-bar")->isCompact());
    EXPECT_TRUE(manual->isCompact());
    // In compact form the button's label moves to its tooltip and accessible name, as the text is
    // not drawn.
    EXPECT_EQ(manual->toolTip(), QStringLiteral("Manual Control"));
    EXPECT_EQ(manual->accessibleName(), QStringLiteral("Manual Control"));
    EXPECT_GE(manual->width(), 40);
    EXPECT_EQ(find<QSlider>("sim-speed")->width(), 100);
    shoot(QStringLiteral("shell-compact"));

    window->resize(1100, 600);
    QCoreApplication::processEvents();
    EXPECT_FALSE(manual->isCompact());
    EXPECT_TRUE(manual->toolTip().isEmpty());
    EXPECT_EQ(find<QSlider>("sim-speed")->width(), 140);
    // At full width the button is wider than its label's text.
    EXPECT_GT(manual->width(), manual->fontMetrics().horizontalAdvance(QStringLiteral("Manual Control")));
}

TEST_F(SimShellTest, ThePausedPanelIsDimmedAndTakesNoInput) {
    build();
    auto* press = find<QPushButton>("sim-manual-controls");
    auto* panel = find("sim-control-panel");
    // The running panel, compared against after pausing and again after resuming.
    const QImage running = panel->grab().toImage();
    click("sim-menu-run");

    // Every pixel is half way between the running panel and its background: opacity 0.5.
    const QImage paused = panel->grab().toImage();
    const QColor background = panel->palette().color(QPalette::Window);
    ASSERT_EQ(paused.size(), running.size());
    int differing = 0;
    // Samples every third pixel each way; red and blue must be the midpoint of running and
    // background within 2.
    for (int y = 0; y < paused.height(); y += 3) {
        for (int x = 0; x < paused.width(); x += 3) {
            const QColor before = running.pixelColor(x, y);
            const QColor after = paused.pixelColor(x, y);
            if (before != background) ++differing;
            EXPECT_NEAR(after.red(), (before.red() + background.red()) / 2.0, 2.0) << x << "," << y;
            EXPECT_NEAR(after.blue(), (before.blue() + background.blue()) / 2.0, 2.0) << x << "," << y;
        }
    }
    // Without enough pixels differing from the background, the midpoint check would also pass on
    // an empty panel.
    EXPECT_GT(differing, 20) << "the panel shows its controls";
    shoot(QStringLiteral("shell-paused"));

    // Neither a click nor Space on the focused button counts while paused.
    QTest::mouseClick(press, Qt::LeftButton);
    press->setFocus();
    QTest::keyClick(press, Qt::Key_Space);
    EXPECT_EQ(module->clicks, 0);

    click("sim-menu-run");
    // Resuming restores exactly the running image, and clicks count again.
    EXPECT_EQ(panel->grab().toImage(), running);
    QTest::mouseClick(press, Qt::LeftButton);
    EXPECT_EQ(module->clicks, 1);
}

TEST_F(SimShellTest, HidingTheManualControlsGivesTheScenePanelsSpace) {
    build();
    auto* panel = find("sim-control-panel");
    auto* scene = window->findChild<SceneView*>();
    const int sceneHeight = scene->height();
    click("sim-menu-manual");
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell->manualControlsShown());
    EXPECT_FALSE(find<MenuButton>("sim-menu-manual")->isHighlighted());
    EXPECT_FALSE(panel->isVisible());
    // The scene gains the panel's 120 pixels of height.
    EXPECT_EQ(scene->height(), sceneHeight + 120);
    click("sim-menu-manual");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(find("sim-manual-controls")->isVisible());
}

TEST_F(SimShellTest, AFixedPanelStaysWhenTheManualControlsHide) {
    build(ControlsPlacement::right, true);
    auto* panel = find("sim-control-panel");
    // 270 is the panel width the descriptor gives the right placement.
    EXPECT_EQ(panel->width(), 270);
    click("sim-menu-manual");
    // The control panel stays because the fixed panel is in it; only the manual controls hide.
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(find("sim-manual-controls")->isVisible());
    EXPECT_TRUE(find("sim-panel")->isVisible());
}

TEST_F(SimShellTest, TheErrorIndicatorFollowsTheModel) {
    build();
    block->write(errorSlot, 1);
    // Each change in the error slot is checked after a frame that runs a step.
    frameAfter(Micros{10'000});
    EXPECT_TRUE(find("sim-error")->isVisible());
    EXPECT_EQ(find<QLabel>("sim-error-text")->text(), QStringLiteral("ERROR"));
    shoot(QStringLiteral("shell-error"));
    block->write(errorSlot, 0);
    frameAfter(Micros{10'000});
    EXPECT_FALSE(find("sim-error")->isVisible());
}

TEST_F(SimShellTest, AlwaysOnTopHighlightsItsButton) {
    build();
    click("sim-menu-ontop");
    QCoreApplication::processEvents();
    EXPECT_TRUE(shell->isAlwaysOnTop());
    EXPECT_TRUE(window->isAlwaysOnTop());
    EXPECT_TRUE(find<MenuButton>("sim-menu-ontop")->isHighlighted());
    click("sim-menu-ontop");
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isAlwaysOnTop());
    EXPECT_FALSE(find<MenuButton>("sim-menu-ontop")->isHighlighted());
}

TEST_F(SimShellTest, ExitFromTheFileMenuClosesLikeTheCloseButton) {
    build();
    auto* menu = find<QMenu>("sim-file-menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(find<MenuButton>("sim-menu-file")->label(), QStringLiteral("File"));
    // Exit is the menu's last item (the slot inspector's switch comes before it).
    ASSERT_FALSE(menu->actions().isEmpty());
    QAction* exit = menu->actions().last();
    EXPECT_EQ(exit->text(), QStringLiteral("Exit"));
    menu->ensurePolished();
    // Menu items are 48 pixels tall.
    EXPECT_EQ(menu->actionGeometry(exit).height(), 48);
    exit->trigger();
    // Closing is not immediate: waits up to 100 × 5 ms for the window to be deleted, which nulls
    // the QPointer.
    for (int i = 0; i < 100 && window; ++i) QTest::qWait(5);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(hooksRun, 1);
    // Exit writes the settings once and runs the close hooks once, as closing the window does.
    EXPECT_EQ(settings->writes, 1);
}

}  // namespace
}  // namespace corvane
