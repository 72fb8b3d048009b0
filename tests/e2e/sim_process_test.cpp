// The real elevator and room programs, started offscreen as a user starts them, driven from
// this process through their blocks with the learner's own C header, as a learner's program
// drives them.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "corvane.h"

namespace {

// A slot neither simulation uses: the learner's leftover that the start-up must clear.
constexpr int leftoverSlot = 200;
constexpr int leftoverValue = 12345;
// Start-up decodes large pictures, and the machine may be busy.
constexpr int waitLimitMs = 60'000;

class SimProcessTest : public ::testing::Test {
protected:
    ~SimProcessTest() override {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
        corvane_close(block);
    }

    // Starts `corvane --sim=<id>` and returns once its model has cleared the block and
    // published its first sensor value.
    void start(const char* id, const char* blockName, int readySlot, int readyValue) {
        block = corvane_open(blockName);
        ASSERT_NE(block, nullptr);
        corvane_write(block, leftoverSlot, leftoverValue);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Our own settings and guard folders, so the user's real ones are never touched.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        process.start(QStringLiteral(CORVANE_EXECUTABLE),
                      {QStringLiteral("--sim=") + QString::fromLatin1(id), QStringLiteral("--lang=tr")});
        ASSERT_TRUE(process.waitForStarted());
        ASSERT_TRUE(eventually([&] { return read(leftoverSlot) == 0 && read(readySlot) == readyValue; }))
            << "the simulation did not come up";
    }

    // Polls `condition` every 10 ms while the program runs, for up to a minute.
    template <class Condition>
    bool eventually(Condition condition) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < waitLimitMs && process.state() == QProcess::Running) {
            if (condition()) return true;
            QTest::qWait(10);
        }
        return condition();
    }
    int read(int slot) const { return corvane_read(block, slot); }
    void write(int slot, int value) { corvane_write(block, slot, value); }

    QTemporaryDir home;
    QProcess process;
    corvane_sim* block = nullptr;
};

TEST_F(SimProcessTest, TheLearnerDrivesTheElevatorFromFloorThreeToFloorOneAndOpensItsDoor) {
    start("elevator", ELEVATOR_BLOCK, ELEVATOR_FLOOR3_CABIN_HERE, 1);
    EXPECT_EQ(read(ELEVATOR_FLOOR1_CABIN_HERE), 0);

    // The window may still be decoding its pictures; the cabin leaves floor 3 at its first
    // step, and from there floor 1 (583 units down) is 582 steps of 16 ms away: 9.31 s.
    write(ELEVATOR_CABIN_MOTOR, ELEVATOR_CABIN_DOWN);
    ASSERT_TRUE(eventually([&] { return read(ELEVATOR_FLOOR3_CABIN_HERE) == 0; }));
    QElapsedTimer travel;
    travel.start();
    ASSERT_TRUE(eventually([&] { return read(ELEVATOR_FLOOR2_CABIN_HERE) == 1; }));
    ASSERT_TRUE(eventually([&] { return read(ELEVATOR_FLOOR1_CABIN_HERE) == 1; }));
    const qint64 travelMs = travel.elapsed();
    write(ELEVATOR_CABIN_MOTOR, ELEVATOR_CABIN_STOP);
    std::printf("floor 3 to floor 1: %.2f s\n", static_cast<double>(travelMs) / 1000.0);
    // Simulated time never runs ahead of the wall clock at speed 1; a busy machine can only
    // make the trip longer. A late frame may run up to 8 steps at once, so the cabin may
    // already be 8 units down when it is seen leaving: at least 575 steps, 9.2 s.
    EXPECT_GE(travelMs, 9'150);
    EXPECT_EQ(read(ELEVATOR_FLOOR3_CABIN_HERE), 0);

    write(ELEVATOR_FLOOR1_DOOR_MOTOR, ELEVATOR_DOOR_OPEN);
    ASSERT_TRUE(eventually([&] { return read(ELEVATOR_FLOOR1_DOOR_FULLY_OPEN) == 1; }));
    write(ELEVATOR_FLOOR1_DOOR_MOTOR, ELEVATOR_DOOR_STOP);
    EXPECT_EQ(read(ELEVATOR_FLOOR1_DOOR_NOT_CLOSED), 1);
    EXPECT_EQ(read(ELEVATOR_FLOOR1_CABIN_HERE), 1);
    EXPECT_EQ(read(ELEVATOR_FLOOR3_DOOR_NOT_CLOSED), 0);
}

TEST_F(SimProcessTest, TheLearnerCoolsTheRoomAndRaisesTheCurtain) {
    start("room", ROOM_BLOCK, ROOM_TEMPERATURE, 24);
    EXPECT_EQ(read(ROOM_DAYLIGHT), 20);

    write(ROOM_AIR_CONDITIONER, ROOM_SWITCH_ON);
    ASSERT_TRUE(eventually([&] { return read(ROOM_TEMPERATURE) == 13; }));
    // It stays at 13: a second later, still 13.
    QTest::qWait(1000);
    EXPECT_EQ(read(ROOM_TEMPERATURE), 13);

    write(ROOM_CURTAIN_MOTOR, ROOM_CURTAIN_UP);
    EXPECT_TRUE(eventually([&] { return read(ROOM_CURTAIN_MOTOR) == ROOM_CURTAIN_STOP; }))
        << "the motor switches itself off at the top";
    EXPECT_EQ(process.state(), QProcess::Running);
}

}  // namespace
