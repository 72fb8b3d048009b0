// The real program, started as a learner starts it, driven from this process through the
// block, as the learner's own program would.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <set>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/platform/single_instance.h"
#include "core/shared_memory/shared_memory.h"
#include "corvane.h"
#include "simulations/kit/scene/image_mask_loader.h"
#include "simulations/self_driving/self_driving_model.h"
#include "support/eventually.h"
#include "support/run_task.h"

namespace corvane {
namespace {

constexpr const char* blockName = "/torvelgaraj";
constexpr int doorMotorSlot = 12;
constexpr int doorClosedSlot = 18;
constexpr int waitLimitMs = 60'000;

// The learner's side of the block: the plain POSIX calls a C program makes.
class LearnerBlock {
public:
    ~LearnerBlock() {
        if (m_slots) ::munmap(m_slots, 1024);
    }
    bool open() {
        if (m_slots) return true;
        const int fd = ::shm_open(blockName, O_RDWR, 0);
        if (fd < 0) return false;
        struct stat info {};
        const bool complete = ::fstat(fd, &info) == 0 && info.st_size >= 1024;
        if (complete) m_slots = static_cast<std::int32_t*>(::mmap(nullptr, 1024, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
        ::close(fd);
        if (m_slots == MAP_FAILED) m_slots = nullptr;
        return m_slots != nullptr;
    }
    std::int32_t read(int slot) const { return std::atomic_ref<std::int32_t>(m_slots[slot]).load(); }
    void write(int slot, std::int32_t value) { std::atomic_ref<std::int32_t>(m_slots[slot]).store(value); }

private:
    std::int32_t* m_slots = nullptr;
};
class SimulationProcessTest : public ::testing::Test {
protected:
    SimulationProcessTest() {
        // Our own settings and guard folders, so the learner's real ones are never touched.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        previousRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    }
    ~SimulationProcessTest() override {
        for (QProcess* process : processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
            delete process;
        }
        qputenv("XDG_RUNTIME_DIR", previousRuntime);
    }

    QProcess* start(const QStringList& arguments) {
        auto* process = new QProcess;
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedOutputChannel);
        process->start(QStringLiteral(CORVANE_EXECUTABLE), arguments);
        EXPECT_TRUE(process->waitForStarted());
        processes.push_back(process);
        return process;
    }
    // What the window manager sends when the user closes the window: here, a termination
    // request, which the program turns into a close of its window.
    static void requestClose(QProcess* process) { ::kill(static_cast<pid_t>(process->processId()), SIGTERM); }
    static bool endsCleanly(QProcess* process) {
        return process->waitForFinished(waitLimitMs) && process->exitStatus() == QProcess::NormalExit &&
               process->exitCode() == 0;
    }
    QVariant stored(const QString& key) const {
        QSettings settings(home.filePath(QStringLiteral("Corvane/Corvane.conf")), QSettings::IniFormat);
        return settings.value(key);
    }
    void store(const QString& key, const QString& value) const {
        QSettings settings(home.filePath(QStringLiteral("Corvane/Corvane.conf")), QSettings::IniFormat);
        settings.setValue(key, value);
    }
    // The running garage rewrites the closed percentage at every step.
    static bool garageSteps(LearnerBlock& block) {
        block.write(doorClosedSlot, -7);
        return testing::eventually([&] { return block.read(doorClosedSlot) != -7; });
    }
    // A garage that has opened its block shows the closed door in slot 18.
    static bool waitForGarage(LearnerBlock& block) {
        return testing::eventually([&] { return block.open() && block.read(doorClosedSlot) == 100; });
    }

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QByteArray previousRuntime;
    std::vector<QProcess*> processes;
};

TEST_F(SimulationProcessTest, TheGarageDoorAnswersTheLearnersProgram) {
    ::shm_unlink(blockName);
    QProcess* garage = start({QStringLiteral("--sim=garage"), QStringLiteral("--lang=en")});
    LearnerBlock block;
    ASSERT_TRUE(waitForGarage(block));

    // Open: the closed percentage falls step by step to 0.
    block.write(doorMotorSlot, 1);
    std::set<std::int32_t> seen;
    std::int32_t last = 100;
    bool monotonic = true;
    ASSERT_TRUE(testing::eventually([&] {
        const std::int32_t now = block.read(doorClosedSlot);
        monotonic = monotonic && now <= last;
        last = now;
        seen.insert(now);
        return now == 0;
    }));
    EXPECT_TRUE(monotonic);
    EXPECT_GT(seen.size(), 20u) << "the door moves gradually, not in one jump";

    // Close again: back to 100.
    block.write(doorMotorSlot, 2);
    EXPECT_TRUE(testing::eventually([&] { return block.read(doorClosedSlot) == 100; }));

    // Two close requests: the window closes once, saving its bounds and letting the guard go.
    requestClose(garage);
    requestClose(garage);
    EXPECT_TRUE(endsCleanly(garage));
    const QString bounds = stored(QStringLiteral("window.garage")).toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^-?\\d+,-?\\d+,\\d+,\\d+$")).match(bounds).hasMatch())
        << bounds.toStdString();
    EXPECT_FALSE(SingleInstance::isRunning("garage"));
}

TEST_F(SimulationProcessTest, ASecondGarageRefusesAndLeavesTheFirstAndItsBoundsAlone) {
    ::shm_unlink(blockName);
    store(QStringLiteral("window.garage"), QStringLiteral("40,50,1035,827"));
    QProcess* first = start({QStringLiteral("--sim=garage"), QStringLiteral("--lang=en")});
    LearnerBlock block;
    ASSERT_TRUE(waitForGarage(block));

    QProcess* second = start({QStringLiteral("--sim=garage"), QStringLiteral("--lang=en")});
    // The second shows its message and waits for the user; it neither exits nor disturbs
    // the first, which keeps stepping on its block.
    EXPECT_FALSE(second->waitForFinished(1500));
    block.write(30, 1234);
    EXPECT_TRUE(garageSteps(block));
    EXPECT_EQ(block.read(30), 1234) << "the block was not cleared a second time";

    requestClose(second);
    EXPECT_TRUE(endsCleanly(second));
    EXPECT_EQ(stored(QStringLiteral("window.garage")).toString(), QStringLiteral("40,50,1035,827"));
    EXPECT_TRUE(SingleInstance::isRunning("garage")) << "the first keeps its guard";
    EXPECT_TRUE(garageSteps(block));

    requestClose(first);
    EXPECT_TRUE(endsCleanly(first));
    EXPECT_FALSE(SingleInstance::isRunning("garage"));
}

TEST_F(SimulationProcessTest, AnUnknownIdWaitsWithItsMessageAndSavesNoBounds) {
    QProcess* unknown = start({QStringLiteral("--sim=foo"), QStringLiteral("--lang=en")});
    EXPECT_FALSE(unknown->waitForFinished(1500));
    requestClose(unknown);
    EXPECT_TRUE(endsCleanly(unknown));
    EXPECT_FALSE(stored(QStringLiteral("window.unknown")).isValid());
}

TEST_F(SimulationProcessTest, ABlockTooSmallIsRefusedWithoutTouchingIt) {
    ::shm_unlink(blockName);
    const int fd = ::shm_open(blockName, O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 512), 0);

    QProcess* garage = start({QStringLiteral("--sim=garage"), QStringLiteral("--lang=en")});
    EXPECT_FALSE(garage->waitForFinished(1500)) << "the message waits for the user";
    EXPECT_TRUE(SingleInstance::isRunning("garage"));
    requestClose(garage);
    EXPECT_TRUE(endsCleanly(garage));
    EXPECT_FALSE(SingleInstance::isRunning("garage"));
    EXPECT_FALSE(stored(QStringLiteral("window.garage")).isValid());

    struct stat info {};
    ASSERT_EQ(::fstat(fd, &info), 0);
    EXPECT_EQ(info.st_size, 512);
    ::close(fd);
    ::shm_unlink(blockName);
}

TEST_F(SimulationProcessTest, HelpPrintsTheUsageLineAndExitsWithZero) {
    for (const char* help : {"--help", "-h"}) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(CORVANE_EXECUTABLE), {QLatin1String(help), QStringLiteral("--sim=garage")});
        ASSERT_TRUE(process.waitForFinished(waitLimitMs)) << help;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << help;
        const QString usage = QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_TRUE(usage.startsWith(QStringLiteral("usage: corvane "))) << usage.toStdString();
        for (const char* word : {"--sim", "--lang", "room", "garage", "elevator", "self_driving"})
            EXPECT_TRUE(usage.contains(QLatin1String(word))) << word;
        EXPECT_TRUE(process.readAllStandardError().isEmpty()) << "no window toolkit was started";
    }
}

// The car, driven by a learner's program written with the learner's own C library.
TEST_F(SimulationProcessTest, TheCarsLidarAndCollisionGuardAnswerTheLearnersProgram) {
    // What the car must see from its start: the same model on the same track, in this process.
    const ImageMask track = testing::runTask(
        loadImageMask(QStringLiteral("assets/images/self_driving/yolCzg.png"), Lidar::maskWidth, Lidar::maskHeight, assetRoot()));
    LocalSharedMemory expected;
    const SelfDrivingModel reference(expected, track);

    ::shm_unlink("/" SELF_DRIVING_BLOCK);
    corvane_sim* car = corvane_open(SELF_DRIVING_BLOCK);
    ASSERT_NE(car, nullptr);
    // A leftover drive command: the start-up clears it before the car could move.
    corvane_write(car, SELF_DRIVING_DRIVE, SELF_DRIVING_DRIVE_FORWARD);
    QProcess* window = start({QStringLiteral("--sim=self_driving"), QStringLiteral("--lang=tr")});
    // Up once the block was cleared and the first scan reached its last ray.
    ASSERT_TRUE(testing::eventually([&] {
        return corvane_read(car, SELF_DRIVING_DRIVE) == 0 && corvane_read(car, SELF_DRIVING_LIDAR_SLOT_COUNT - 1) != 0;
    }));
    for (int ray = 0; ray < SELF_DRIVING_LIDAR_SLOT_COUNT; ++ray)
        EXPECT_EQ(corvane_read(car, SELF_DRIVING_LIDAR_FIRST + ray), expected.read(ray)) << "ray " << ray;
    EXPECT_EQ(corvane_read(car, SELF_DRIVING_LIDAR_AHEAD_RAY), SELF_DRIVING_LIDAR_NOTHING_SEEN);

    // Straight up the lane until the guard stops the car before the bend's line.
    corvane_write(car, SELF_DRIVING_DRIVE, SELF_DRIVING_DRIVE_FORWARD);
    ASSERT_TRUE(testing::eventually([&] { return corvane_read(car, SELF_DRIVING_DRIVE) == SELF_DRIVING_DRIVE_STOP; }));
    EXPECT_EQ(corvane_read(car, SELF_DRIVING_COLLISION), 1);
    int closestAhead = SELF_DRIVING_LIDAR_RANGE + 1;
    for (int ray = SELF_DRIVING_LIDAR_AHEAD_RAY - 12; ray <= SELF_DRIVING_LIDAR_AHEAD_RAY + 12; ++ray)
        if (const int seen = corvane_read(car, ray); seen != SELF_DRIVING_LIDAR_NOTHING_SEEN)
            closestAhead = std::min(closestAhead, seen);
    EXPECT_LT(closestAhead, 25);

    requestClose(window);
    EXPECT_TRUE(endsCleanly(window));
    corvane_close(car);
}

}  // namespace
}  // namespace corvane
