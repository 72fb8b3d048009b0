// The elevator examples against the real window at speed 1×: a door motor that runs one step past
// the door's end starts the error signal, and a learner's program has less than a step to stop
// it. The examples poll fast and stop at once; here each serves calls until its doors have moved
// fifty times, and the error signal must never show.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "core/shared_memory/posix_shared_memory.h"
#include "simulations/elevator/elevator_slots.h"
#include "support/eventually.h"

namespace corvane {
namespace {

using namespace corvane::elevator;

const QDir learnerRoot(QStringLiteral(CORVANE_SOURCE_ROOT "/learner"));
constexpr int doorMovements = 50;

class ElevatorDoorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    }
    void TearDown() override {
        for (QProcess* process : {&program, &window}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(10'000)) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    // The elevator window, once it has reset its block (the cabin at the top).
    void startWindow() {
        block = PosixSharedMemory::openOrCreate("torvelasansor");
        block->write(floor3CabinHere, -1);
        const QString corvane = QStringLiteral(CORVANE_EXECUTABLE);
        window.setProcessEnvironment(environment);
        window.setWorkingDirectory(QFileInfo(corvane).path());
        window.start(corvane, {QStringLiteral("--sim=elevator"), QStringLiteral("--lang=en")});
        ASSERT_TRUE(window.waitForStarted());
        ASSERT_TRUE(testing::eventually([&] { return block->read(floor3CabinHere) == 1; }, 60'000, 2))
            << "the window did not start";
        // The block is reset before the pictures are decoded; a learner starts a program once the
        // window is there and stepping: it rewrites a sensor slot on every step.
        block->write(floor1CabinHere, -1);
        ASSERT_TRUE(testing::eventually([&] { return block->read(floor1CabinHere) == 0; }, 60'000, 2))
            << "the window does not step";
        QTest::qWait(1'000);
    }

    void startProgram(const QString& executable, const QStringList& arguments, const QString& folder) {
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(folder);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(executable, arguments);
        ASSERT_TRUE(program.waitForStarted());
        ASSERT_TRUE(testing::eventually([&] { return program.canReadLine(); }, 20'000, 2))
            << "the example did not greet";
    }

    // Calls the cabin at the top floor again and again; each call opens and closes its door.
    // Watches the error slot all the while (it stays 1 for ten 16 ms steps, so a look every
    // 2 ms cannot miss it) and returns how many door movements ended before the first error.
    int doorMovementsWithoutError() {
        int movements = 0;
        bool error = false;
        const char* phase = "";
        const auto watch = [&](const char* now, auto condition) {
            phase = now;
            return testing::eventually(
                [&] {
                    error = error || block->read(errorSignal) == 1;
                    return error || condition();
                },
                20'000, 2);
        };
        while (movements < doorMovements && !error) {
            block->write(floor3UpCall, 1);
            if (!watch("calling", [&] { return block->read(floor3UpCallLamp) == 1; })) break;
            block->write(floor3UpCall, 0);
            if (!watch("opening", [&] { return block->read(floor3DoorFullyOpen) == 1; }) || error) break;
            // Stopped there, not pushing: the door stays fully open.
            if (!watch("stopping when open", [&] { return block->read(floor3DoorMotor) == 0; }) || error) break;
            ++movements;
            if (!watch("waiting", [&] { return block->read(floor3DoorMotor) == static_cast<int>(DoorCommand::close); }) ||
                error)
                break;
            if (!watch("closing", [&] { return block->read(floor3DoorMotor) == 0; }) || error) break;
            if (block->read(floor3DoorNotClosed) != 0) break;
            ++movements;
        }
        EXPECT_FALSE(error) << "the error signal after " << movements << " door movements, while " << phase;
        return movements;
    }

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QProcess window;
    QProcess program;
    std::unique_ptr<PosixSharedMemory> block;
};

TEST_F(ElevatorDoorsTest, CExampleStopsFiftyDoorMovementsWithoutTheError) {
    if (QStandardPaths::findExecutable(QStringLiteral("gcc")).isEmpty()) GTEST_SKIP() << "gcc not found";
    QTemporaryDir build;
    QProcess gcc;
    gcc.setProcessChannelMode(QProcess::MergedChannels);
    gcc.start(QStringLiteral("gcc"), {QStringLiteral("-O2"), learnerRoot.filePath(QStringLiteral("c/elevator.c")),
                                      QStringLiteral("-o"), build.filePath(QStringLiteral("elevator"))});
    ASSERT_TRUE(gcc.waitForFinished(120'000) && gcc.exitCode() == 0) << gcc.readAll().toStdString();
    startWindow();
    startProgram(build.filePath(QStringLiteral("elevator")), {}, build.path());
    EXPECT_EQ(doorMovementsWithoutError(), doorMovements);
}

TEST_F(ElevatorDoorsTest, PythonExampleStopsFiftyDoorMovementsWithoutTheError) {
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) GTEST_SKIP() << "python3 not found";
    startWindow();
    startProgram(QStringLiteral("python3"), {QStringLiteral("-B"), QStringLiteral("elevator.py")},
                 learnerRoot.filePath(QStringLiteral("python")));
    EXPECT_EQ(doorMovementsWithoutError(), doorMovements);
}

}  // namespace
}  // namespace corvane
