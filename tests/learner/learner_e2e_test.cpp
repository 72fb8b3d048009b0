// The learner's road from start to finish: a project folder filled from a real corvane-host,
// an example from it built or run there, and a real simulation window that it drives. The
// test plays the window's keypad by writing the key slots as the window's keys do.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <set>
#include <variant>
#include <vector>

#include "core/shared_memory/posix_shared_memory.h"
#include "home/workspace_controller.h"
#include "simulations/elevator/elevator_slots.h"
#include "simulations/garage/garage_slots.h"
#include "simulations/room/room_slots.h"
#include "simulations/self_driving/self_driving_slots.h"
#include "support/eventually.h"
#include "support/host_process.h"
#include "support/memory_settings_store.h"

namespace corvane {
namespace {

class LearnerEndToEndTest : public ::testing::Test {
protected:
    // One project folder for the whole suite, made as a learner makes it: both languages.
    static void SetUpTestSuite() {
        project = new QTemporaryDir;
        testing::HostProcess host;
        ApiClient api;
        LibraryServiceOptions options = LibraryServiceOptions::defaults();
        options.endpoints = host.endpoints();
        LibraryService library(api, options);
        testing::MemorySettingsStore settings;
        WorkspaceController workspace(library, settings);
        workspace.setCpp(true);
        workspace.setPython(true);
        created = std::holds_alternative<WorkspaceCreated>(testing::runTask(workspace.create(project->path())));
    }
    static void TearDownTestSuite() {
        delete project;
        project = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(created) << "the project folder could not be made";
        // Our own settings and guard folders, so a learner's real ones are never touched.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    }

    void TearDown() override {
        for (auto it = processes.rbegin(); it != processes.rend(); ++it) {
            QProcess& process = **it;
            if (process.state() == QProcess::NotRunning) continue;
            process.terminate();  // the window closes on a termination request
            if (!process.waitForFinished(10'000)) {
                process.kill();
                process.waitForFinished();
            }
        }
    }

    QProcess& start(const QString& program, const QStringList& arguments, const QString& folder) {
        processes.push_back(std::make_unique<QProcess>());
        QProcess& process = *processes.back();
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForStarted()) << program.toStdString();
        return process;
    }

    // The simulation window, with its block as the test sees it once the window has reset it.
    std::unique_ptr<PosixSharedMemory> startSimulation(const QString& id, const std::string& blockName,
                                                       int sensorSlot, int sensorValue) {
        auto block = PosixSharedMemory::openOrCreate(blockName);
        block->write(sensorSlot, -12345);
        const QString corvane = QStringLiteral(CORVANE_EXECUTABLE);
        start(corvane, {QStringLiteral("--sim=") + id, QStringLiteral("--lang=en")}, QFileInfo(corvane).path());
        // The window clears the block and publishes its first sensor value.
        EXPECT_TRUE(testing::eventually([&] { return block->read(sensorSlot) == sensorValue; })) << id.toStdString();
        return block;
    }

    // The learner's program has started once its greeting is out.
    static bool greets(QProcess& program) {
        return testing::eventually([&] { return program.canReadLine() || program.state() == QProcess::NotRunning; },
                                   20'000) &&
               program.state() == QProcess::Running && !program.readLine().isEmpty();
    }

    static QTemporaryDir* project;
    static bool created;
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::vector<std::unique_ptr<QProcess>> processes;
};

QTemporaryDir* LearnerEndToEndTest::project = nullptr;
bool LearnerEndToEndTest::created = false;

// Presses and releases one button the way the window's button does: 1 while held, then 0.
void typeKey(SharedMemory& block, int slot) {
    block.write(slot, 1);
    QTest::qWait(120);
    block.write(slot, 0);
    QTest::qWait(120);
}

// Builds one of the downloaded C examples in the project folder; its path, or empty.
QString buildCExample(const QString& project, const QString& name) {
    const QString cFolder = QDir(project).filePath(QStringLiteral("c"));
    QProcess gcc;
    gcc.setWorkingDirectory(cFolder);
    gcc.setProcessChannelMode(QProcess::MergedChannels);
    gcc.start(QStringLiteral("gcc"), {name + QStringLiteral(".c"), QStringLiteral("-o"), name});
    if (!gcc.waitForFinished(120'000) || gcc.exitCode() != 0) {
        ADD_FAILURE() << "gcc " << name.toStdString() << ".c:\n" << gcc.readAll().toStdString();
        return {};
    }
    return QDir(cFolder).filePath(name);
}

TEST_F(LearnerEndToEndTest, DownloadedCExampleOpensTheGarageForTheRightCode) {
    if (QStandardPaths::findExecutable(QStringLiteral("gcc")).isEmpty()) GTEST_SKIP() << "gcc not found";
    const QString example = buildCExample(project->path(), QStringLiteral("garage"));
    ASSERT_FALSE(example.isEmpty());
    using namespace corvane::garage;
    auto block = startSimulation(QStringLiteral("garage"), "torvelgaraj", doorClosedPercent, 100);
    QProcess& program = start(example, {}, QFileInfo(example).path());
    ASSERT_TRUE(greets(program));

    // A wrong code leaves the door shut and blinks the light red.
    for (const int slot : {key4, keyHash}) typeKey(*block, slot);
    EXPECT_TRUE(
        testing::eventually([&] { return block->read(warningSwitch) == 1 && block->read(warningRed) == 255; }, 5'000));
    QTest::qWait(500);
    EXPECT_EQ(block->read(doorClosedPercent), 100);
    EXPECT_EQ(block->read(doorMotor), 0);

    for (const int slot : {key1, key2, key3, keyHash}) typeKey(*block, slot);
    // The door rises, the warning light flashing amber, until it is fully open.
    std::set<int> switchValues;
    ASSERT_TRUE(testing::eventually([&] {
        switchValues.insert(block->read(warningSwitch));
        return block->read(doorClosedPercent) == 0;
    }));
    EXPECT_EQ(switchValues, (std::set<int>{0, 1})) << "the warning light did not flash";
    EXPECT_EQ(block->read(warningGreen), 160);
    // At the end the program stops the motor and puts the light out.
    EXPECT_TRUE(
        testing::eventually([&] { return block->read(doorMotor) == 0 && block->read(warningSwitch) == 0; }, 5'000));
}

TEST_F(LearnerEndToEndTest, DownloadedCExampleDrivesTheCarAlongTheLane) {
    if (QStandardPaths::findExecutable(QStringLiteral("gcc")).isEmpty()) GTEST_SKIP() << "gcc not found";
    const QString example = buildCExample(project->path(), QStringLiteral("self_driving"));
    ASSERT_FALSE(example.isEmpty());
    using namespace corvane::self_driving;
    auto block = startSimulation(QStringLiteral("self_driving"), "torvelyol", steeringSlot, 0);
    QProcess& program = start(example, {}, QFileInfo(example).path());
    ASSERT_TRUE(greets(program));

    // For 25 seconds (some 800 steps: the long first straight and into the bends) the car
    // keeps driving: the collision guard never has to stop it, and what the lidar sees
    // keeps changing as it goes.
    std::set<std::vector<int>> scans;
    std::set<int> steeringAngles;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 25'000) {
        ASSERT_EQ(block->read(collisionSlot), 0) << "stopped by the guard after " << timer.elapsed() << " ms";
        std::vector<int> scan;
        for (int ray = 0; ray < lidarSlotCount; ++ray) scan.push_back(block->read(lidarFirstSlot + ray));
        scans.insert(scan);
        steeringAngles.insert(block->read(steeringSlot));
        QTest::qWait(50);
    }
    EXPECT_EQ(block->read(driveSlot), driveForward);
    EXPECT_GT(scans.size(), 50u) << "the car does not seem to move";
    EXPECT_GT(steeringAngles.size(), 3u) << "the car never steered";
}

TEST_F(LearnerEndToEndTest, DownloadedPythonExampleKeepsTheRoomNearTwentyTwoDegrees) {
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) GTEST_SKIP() << "python3 not found";
    using namespace corvane::room;
    // The room starts at 24 °C.
    auto block = startSimulation(QStringLiteral("room"), "torveloda", temperatureSlot, 24);
    const QString pythonFolder = QDir(project->path()).filePath(QStringLiteral("python"));
    QProcess& program = start(QStringLiteral("python3"), {QStringLiteral("room.py")}, pythonFolder);
    ASSERT_TRUE(greets(program));

    // Left alone the room would warm towards 44 °C; the program brings it down to 22 first.
    ASSERT_TRUE(testing::eventually([&] { return block->read(temperatureSlot) == 22; }, 20'000));
    std::vector<int> readings;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 15'000) {
        readings.push_back(block->read(temperatureSlot));
        QTest::qWait(100);
    }
    const auto [low, high] = std::minmax_element(readings.begin(), readings.end());
    EXPECT_GE(*low, 21);
    EXPECT_LE(*high, 23);
    EXPECT_TRUE(std::count(readings.begin(), readings.end(), 22) > 0);
    // At night (the room starts dark) the lamp is on and the curtain stays down.
    EXPECT_EQ(block->read(lampSlot), switchOn);
    EXPECT_EQ(program.state(), QProcess::Running);
}

TEST_F(LearnerEndToEndTest, DownloadedPythonExampleAnswersHallAndCabinCalls) {
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) GTEST_SKIP() << "python3 not found";
    using namespace corvane::elevator;
    // The cabin starts at the top floor.
    auto block = startSimulation(QStringLiteral("elevator"), "torvelasansor", floor3CabinHere, 1);
    const QString pythonFolder = QDir(project->path()).filePath(QStringLiteral("python"));
    QProcess& program = start(QStringLiteral("python3"), {QStringLiteral("elevator.py")}, pythonFolder);
    ASSERT_TRUE(greets(program));

    // A call from the ground floor: its lamp lights, the cabin comes down and opens the door.
    typeKey(*block, floor1UpCall);
    EXPECT_TRUE(testing::eventually([&] { return block->read(floor1UpCallLamp) == 1; }, 5'000));
    ASSERT_TRUE(testing::eventually(
        [&] { return block->read(floor1CabinHere) == 1 && block->read(floor1DoorFullyOpen) == 1; }));
    // Once the door is open the call counts as answered (the program sees it a moment later).
    EXPECT_TRUE(testing::eventually([&] { return block->read(floor1UpCallLamp) == 0; }, 2'000));
    EXPECT_EQ(block->read(cabinDisplay), 1);

    // Inside, the learner presses "2": the door closes first, then the cabin goes up.
    typeKey(*block, cabinButton2);
    EXPECT_TRUE(testing::eventually([&] { return block->read(cabinButton2Lamp) == 1; }, 5'000));
    ASSERT_TRUE(testing::eventually([&] { return block->read(floor1DoorNotClosed) == 0; }));
    ASSERT_TRUE(testing::eventually(
        [&] { return block->read(floor2CabinHere) == 1 && block->read(floor2DoorFullyOpen) == 1; }));
    EXPECT_EQ(block->read(floor1DoorNotClosed), 0) << "it left with the ground floor's door open";
    EXPECT_TRUE(testing::eventually([&] { return block->read(cabinButton2Lamp) == 0; }, 2'000));
    EXPECT_EQ(block->read(cabinDisplay), 2);
    EXPECT_EQ(block->read(cabinMotor), static_cast<int>(CabinCommand::stop));
}

}  // namespace
}  // namespace corvane
