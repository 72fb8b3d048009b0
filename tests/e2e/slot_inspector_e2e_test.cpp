// The real garage window, started as the program starts it (its real block, real frames),
// its inspector opened with F2, and a learner's Python program in its own process writing
// into the block through the learner's own module: the value appears in its row.
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include "app/simulation_app.h"
#include "core/platform/single_instance.h"
#include "simulations/kit/inspector/slot_inspector.h"
#include "simulations/kit/shell/sim_shell.h"
#include "support/eventually.h"
#include "support/memory_settings_store.h"
#include "support/private_runtime_folder.h"
#include "support/run_task.h"

namespace corvane {
namespace {

// The slot the learner's program writes; the inspector row's box is found by an object name built
// from it, "slot-value-16".
constexpr int warningBlueSlot = 16;
// Bounds the Python learner's run, which may start slowly on a busy machine.
constexpr int waitLimitMs = 60'000;

TEST(SlotInspectorEndToEnd, ALearnersProgramWritesAndTheRowShowsTheValue) {
    const testing::PrivateRuntimeFolder runtime;
    SimulationEnvironment environment = SimulationEnvironment::real();
    auto settings = std::make_shared<testing::MemorySettingsStore>();
    // Each call to openSettings returns this one shared in-memory store, so the garage reads and
    // writes no settings file.
    environment.openSettings = [settings] { return settings; };
    environment.assetRoot = QStringLiteral(CORVANE_SOURCE_ROOT);

    // runTask waits for the coroutine to finish; the QPointer turns null if the window is deleted
    // elsewhere.
    QPointer<AppWindow> window =
        testing::runTask(runSimulation(QStringLiteral("garage"), QStringLiteral("en"), environment));
    ASSERT_NE(window, nullptr);
    auto* shell = window->findChild<SimShell*>();
    // A window without a SimShell is showing a message instead of the simulation, and the rest of
    // the test would have nothing to drive.
    ASSERT_NE(shell, nullptr) << "the window shows a message instead of the simulation";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    QTest::keyClick(window->windowHandle(), Qt::Key_F2);
    // The inspector may appear only after later events, so this polls instead of checking once.
    ASSERT_TRUE(testing::eventually([&] { return shell->inspector() && shell->inspector()->isVisible(); }));
    auto* box = window->findChild<QLineEdit*>(QStringLiteral("slot-value-%1").arg(warningBlueSlot));
    ASSERT_NE(box, nullptr);
    // The row starts at 0, so a later 173 can only come from the learner's write.
    EXPECT_EQ(box->text(), QStringLiteral("0"));

    QProcess learner;
    QProcessEnvironment learnerEnvironment = QProcessEnvironment::systemEnvironment();
    learnerEnvironment.insert(QStringLiteral("PYTHONPATH"), QStringLiteral(CORVANE_SOURCE_ROOT "/learner/python"));
    learner.setProcessEnvironment(learnerEnvironment);
    learner.setProcessChannelMode(QProcess::ForwardedChannels);
    // %1 is replaced with the same slot number whose box is watched.
    learner.start(QStringLiteral("python3"),
                  {QStringLiteral("-c"), QStringLiteral("import corvane\n"
                                                        "garage = corvane.open('torvelgaraj')\n"
                                                        "garage.write(%1, 173)\n"
                                                        "garage.close()\n")
                                             .arg(warningBlueSlot)});
    ASSERT_TRUE(learner.waitForFinished(waitLimitMs));
    EXPECT_EQ(learner.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(learner.exitCode(), 0);

    // The row is refreshed by the window's frames, not by the write itself, so this polls.
    EXPECT_TRUE(testing::eventually([&] { return box->text() == QStringLiteral("173"); })) << box->text().toStdString();

    delete window.data();
}

}  // namespace
}  // namespace corvane
