// The slot inspector in the four simulation windows as the start-up builds them: its rows
// against the slot tables, live values and their highlight, writing from its value boxes,
// refusing sensors, the plot, and its switch in the File menu and on F2.
// Set CORVANE_SHOTS to a folder to keep the screenshots (the README's come from here).

#include <gtest/gtest.h>

#include <QAction>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include "app/simulation_app.h"
#include "core/l10n/app_localizations.h"
#include "core/platform/single_instance.h"
#include "simulations/garage/garage_model.h"
#include "simulations/kit/inspector/scan_view.h"
#include "simulations/kit/inspector/slot_inspector.h"
#include "simulations/kit/inspector/slot_plot.h"
#include "simulations/kit/inspector/slot_row.h"
#include "simulations/kit/scene/scene_view.h"
#include "simulations/kit/shell/sim_shell.h"
#include "simulations/slot_descriptions.h"
#include "support/in_process_simulation.h"
#include "support/run_task.h"

namespace corvane {
namespace {

constexpr int garageLamp = 13;
constexpr int garageWarningBlue = 16;
constexpr int garageDoorClosed = 18;
constexpr int garageKey0 = 0;
constexpr int roomAirConditioner = 0;
constexpr int roomTemperature = 2;

class SlotInspectorTest : public ::testing::Test, protected testing::InProcessSimulation {
protected:
    ~SlotInspectorTest() override { closeWindow(); }

    void open(const char* id) {
        window = testing::runTask(runSimulation(QString::fromLatin1(id), QStringLiteral("en"), environment));
        ASSERT_NE(window, nullptr);
        shell = window->findChild<SimShell*>();
        ASSERT_NE(shell, nullptr) << "the window shows a message instead of the simulation";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void closeWindow() {
        if (window) delete window.data();
        shell = nullptr;
    }
    // F2 as the platform delivers it, so it goes through the window's shortcuts.
    void pressF2() {
        QTest::keyClick(window->windowHandle(), Qt::Key_F2);
        QCoreApplication::processEvents();
    }
    // Opens `id` with its inspector shown.
    void openWithInspector(const char* id) {
        open(id);
        pressF2();
        ASSERT_NE(shell->inspector(), nullptr);
        ASSERT_TRUE(shell->inspector()->isVisible());
    }
    SlotInspector& inspector() const { return *shell->inspector(); }
    SharedMemory& block() const { return shell->model().memory(); }
    SlotRow* row(int slot) const { return window->findChild<SlotRow*>(QStringLiteral("slot-row-%1").arg(slot)); }
    QLineEdit* box(int slot) const { return row(slot)->valueBox(); }
    // Display frames of 16 ms each, as a 60 Hz screen delivers them; the inspector repaints
    // once per frame as its own timer would.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            now += Micros{16'000};
            shell->frameTicker().tick();
            if (shell->inspector() && shell->inspector()->isOpen()) shell->inspector()->refresh();
        }
    }
    void type(int slot, const QString& text) {
        QLineEdit* edit = box(slot);
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void shoot(const QString& name) const {
        if (const QString dir = qEnvironmentVariable("CORVANE_SHOTS"); !dir.isEmpty())
            window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    QPointer<AppWindow> window;
    SimShell* shell = nullptr;
};

QString expectedWriter(slots::Writer writer) {
    switch (writer) {
    case slots::Writer::program:
        return QStringLiteral("program");
    case slots::Writer::programAndPanel:
        return QStringLiteral("program, panel");
    case slots::Writer::screenButton:
        return QStringLiteral("simulation (button)");
    case slots::Writer::simulation:
        break;
    }
    return QStringLiteral("simulation");
}

TEST_F(SlotInspectorTest, ListsExactlyTheNamedSlotsOfEachSimulationWithTheirWriters) {
    for (const slots::Description& description : slotDescriptions()) {
        SCOPED_TRACE(std::string(description.id));
        openWithInspector(std::string(description.id).c_str());
        const QList<SlotRow*> rows = inspector().findChildren<SlotRow*>();
        ASSERT_EQ(rows.size(), static_cast<qsizetype>(description.slots.size()));
        for (std::size_t i = 0; i < description.slots.size(); ++i) {
            const slots::Slot& slot = description.slots[i];
            const SlotRow* shown = rows[static_cast<qsizetype>(i)];
            EXPECT_EQ(shown->objectName(), QStringLiteral("slot-row-%1").arg(slot.number));
            EXPECT_EQ(shown->writerText(), expectedWriter(slot.writer)) << slot.name;
            const bool learnerWrites =
                slot.writer == slots::Writer::program || slot.writer == slots::Writer::programAndPanel;
            if (slot.count > 1) {
                // The lidar: one row, a picture of the scan in place of 181 numbers.
                EXPECT_EQ(shown->valueBox(), nullptr);
                EXPECT_NE(shown->findChild<ScanView*>(), nullptr);
            } else {
                ASSERT_NE(shown->valueBox(), nullptr);
                EXPECT_EQ(shown->valueBox()->isReadOnly(), !learnerWrites) << slot.name;
                EXPECT_EQ(shown->valueBox()->text(), QString::number(block().read(slot.number))) << slot.name;
            }
        }
        if (description.id == "self_driving") {
            // The car starts on its track: the scan has rays that meet a line.
            inspector().choose(0);
            frames(3);
            EXPECT_TRUE(inspector().findChild<ScanView*>(QStringLiteral("slot-scan"))->isVisible());
            EXPECT_FALSE(inspector().findChild<SlotPlot*>(QStringLiteral("slot-plot"))->isVisible());
            shoot(QStringLiteral("inspector-self-driving"));
        }
        closeWindow();
    }
}

TEST_F(SlotInspectorTest, AValueWrittenFromOutsideShowsAtTheNextFrameAndItsHighlightFades) {
    openWithInspector("garage");
    EXPECT_EQ(box(garageWarningBlue)->text(), QStringLiteral("0"));
    EXPECT_EQ(row(garageWarningBlue)->highlight(), 0.0) << "values shown on opening are not news";

    block().write(garageWarningBlue, 200);
    frames(1);
    EXPECT_EQ(box(garageWarningBlue)->text(), QStringLiteral("200"));
    EXPECT_DOUBLE_EQ(row(garageWarningBlue)->highlight(), 1.0);
    EXPECT_EQ(row(garageLamp)->highlight(), 0.0);

    frames(31);  // half a second later
    EXPECT_NEAR(row(garageWarningBlue)->highlight(), 0.5, 0.1);
    frames(32);
    EXPECT_EQ(row(garageWarningBlue)->highlight(), 0.0);

    // Writes while paused show too: the inspector follows the block, not the steps.
    QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("sim-menu-run")), Qt::LeftButton);
    ASSERT_FALSE(shell->isRunning());
    block().write(garageWarningBlue, -5);
    inspector().refresh();
    EXPECT_EQ(box(garageWarningBlue)->text(), QStringLiteral("-5"));
}

TEST_F(SlotInspectorTest, TypingOneIntoTheLampSlotTurnsTheLampOnInTheScene) {
    openWithInspector("garage");
    auto& garage = static_cast<GarageModel&>(shell->model());
    auto* view = window->findChild<SceneView*>();
    frames(2);
    const QImage dark = view->grab().toImage();
    ASSERT_FALSE(garage.lampOn());

    type(garageLamp, QStringLiteral("1"));
    EXPECT_EQ(block().read(garageLamp), 0) << "nothing is written before Enter";
    QTest::keyClick(box(garageLamp), Qt::Key_Return);
    EXPECT_EQ(block().read(garageLamp), 1);
    frames(3);
    EXPECT_TRUE(garage.lampOn());
    EXPECT_NE(view->grab().toImage(), dark) << "the scene shows the lit lamp";

    // Escape drops a half-typed value; the box shows the block's again.
    type(garageLamp, QStringLiteral("7"));
    QTest::keyClick(box(garageLamp), Qt::Key_Escape);
    EXPECT_EQ(box(garageLamp)->text(), QStringLiteral("1"));
    EXPECT_EQ(block().read(garageLamp), 1);

    // Negative numbers and the ends of a slot's range go in as typed; a digit that would take
    // the number beyond them is not taken.
    type(garageWarningBlue, QStringLiteral("-2147483648"));
    QTest::keyClick(box(garageWarningBlue), Qt::Key_Return);
    EXPECT_EQ(block().read(garageWarningBlue), -2147483647 - 1);
    type(garageWarningBlue, QStringLiteral("2147483648"));
    EXPECT_EQ(box(garageWarningBlue)->text(), QStringLiteral("214748364"));
}

TEST_F(SlotInspectorTest, TypingIntoASlotTheSimulationWritesIsRefusedWithTheReason) {
    openWithInspector("garage");
    const AppLocalizations& texts = AppLocalizations::english;
    const std::pair<int, QString> cases[] = {{garageDoorClosed, texts.slotSensorRefused},
                                             {garageKey0, texts.slotScreenButtonRefused}};
    for (const auto& [slot, reason] : cases) {
        SCOPED_TRACE(slot);
        const std::int32_t before = block().read(slot);
        type(slot, QStringLiteral("5"));
        QTest::keyClick(box(slot), Qt::Key_Return);
        EXPECT_EQ(box(slot)->text(), QString::number(before));
        EXPECT_EQ(block().read(slot), before);
        EXPECT_EQ(QToolTip::text(), reason);
        EXPECT_EQ(box(slot)->toolTip(), reason);
        QToolTip::hideText();
    }
}

TEST_F(SlotInspectorTest, ThePlotShowsTheRoomsTemperatureFallingOnceTheAirConditionerRuns) {
    openWithInspector("room");
    auto* plot = inspector().findChild<SlotPlot*>(QStringLiteral("slot-plot"));
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->slot(), roomTemperature) << "the first sensor is plotted from the start";

    frames(700);  // about eleven seconds: the room warms up to its warmest without the air conditioner
    const std::int32_t warm = block().read(roomTemperature);
    const Micros switchedOn = shell->simulatedTime();
    block().write(roomAirConditioner, 1);
    frames(600);
    const std::int32_t cooled = block().read(roomTemperature);
    ASSERT_LT(cooled, warm);

    const std::deque<SlotHistory::Sample>& samples = inspector().history().samples(roomTemperature);
    const auto firstCooler =
        std::find_if(samples.begin(), samples.end(), [&](const SlotHistory::Sample& s) { return s.at > switchedOn; });
    ASSERT_NE(firstCooler, samples.begin());
    EXPECT_EQ(std::prev(firstCooler)->value, warm);
    EXPECT_GE(samples.end() - firstCooler, warm - cooled) << "one sample per degree";
    EXPECT_EQ(samples.back().value, cooled);
    for (auto it = firstCooler; it != samples.end(); ++it) {
        EXPECT_LT(it->value, std::prev(it)->value) << "falling, one change after another";
        EXPECT_GT(it->at, std::prev(it)->at);
    }
    // 1300 frames of 16 ms at 1x; the plot's axis spans what the slot held.
    EXPECT_NEAR(static_cast<double>(shell->simulatedTime().count()) / 1e6, 1300 * 0.016, 0.05);
    plot->grab();
    const auto [low, high] = plot->valueRange();
    EXPECT_LT(low, cooled);
    EXPECT_GT(high, warm);
    EXPECT_LT(high - low, 2.0 * (warm - cooled));
    shoot(QStringLiteral("inspector-room"));
}

TEST_F(SlotInspectorTest, F2AndTheFileMenuSwitchItAndTheChoiceIsRememberedPerSimulation) {
    open("garage");
    EXPECT_EQ(shell->inspector(), nullptr) << "a window that never shows it never builds it";
    auto* menu = window->findChild<QMenu*>(QStringLiteral("sim-file-menu"));
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (const QAction* action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, (QStringList{QStringLiteral("Show Slots"), QStringLiteral("-"), QStringLiteral("Exit")}));
    auto* item = window->findChild<QAction*>(QStringLiteral("sim-menu-inspector"));
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F2));
    const int width = window->width();

    pressF2();
    EXPECT_TRUE(shell->isInspectorShown());
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(window->width(), width + SlotInspector::panelWidth) << "the scene keeps its room";
    EXPECT_EQ(settings->values.value(QStringLiteral("inspector.garage")), QVariant(true));

    item->trigger();
    EXPECT_FALSE(shell->isInspectorShown());
    EXPECT_FALSE(inspector().isVisible());
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(window->width(), width);
    EXPECT_EQ(settings->values.value(QStringLiteral("inspector.garage")), QVariant(false));
    // Closed, it records nothing more.
    const Micros recorded = inspector().history().latest();
    frames(10);
    EXPECT_EQ(inspector().history().latest(), recorded);

    // Reopened, it shows what changed meanwhile as it stands, not as news.
    block().write(garageWarningBlue, 99);
    pressF2();
    EXPECT_EQ(box(garageWarningBlue)->text(), QStringLiteral("99"));
    EXPECT_EQ(row(garageWarningBlue)->highlight(), 0.0);

    // The close button does what F2 does; the next garage window opens with it as left.
    QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("slot-inspector-close")), Qt::LeftButton);
    EXPECT_FALSE(shell->isInspectorShown());
    pressF2();
    closeWindow();
    open("garage");
    QCoreApplication::processEvents();
    EXPECT_TRUE(shell->isInspectorShown());
    ASSERT_NE(shell->inspector(), nullptr);
    EXPECT_TRUE(inspector().isVisible());
    closeWindow();
    open("room");
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell->isInspectorShown()) << "each simulation has its own choice";
}

}  // namespace
}  // namespace corvane
