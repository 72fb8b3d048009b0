/*
 * Drives runSimulation end to end against a test environment: the fixture swaps in settings, the
 * block opener, screens, asset root and clock, while the single-instance guard stays real with its
 * lock files in a private folder. Each test runs the start-up coroutine to completion and inspects
 * the returned window: its name, size, title, message label or SimShell. It then closes the window
 * and waits for it to be deleted. A RecordingBlock starts with every slot at 5 and notes when it
 * is released and whether the garage guard was still held then. Tests use that to check that the
 * block is cleared on open and that the guard goes before the block on close.
 */
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "app/simulation_app.h"
#include "core/platform/single_instance.h"
#include "core/storage/settings_keys.h"
#include "simulations/elevator/elevator_cabin_panel.h"
#include "simulations/garage/garage_slots.h"
#include "simulations/kit/shell/sim_shell.h"
#include "simulations/self_driving/self_driving_assets.h"
#include "simulations/self_driving/self_driving_model.h"
#include "support/memory_settings_store.h"
#include "support/private_runtime_folder.h"
#include "support/run_task.h"

namespace corvane {
namespace {

// What happened to the block, kept apart from it so it outlives the block.
struct BlockRecord {
    // Set by release(); the garage and missing-picture tests expect it true once the window is
    // gone.
    bool closed = false;
    // Starts true, so a release that never ran cannot pass the garage test's check that the guard
    // was already gone.
    bool guardHeldWhenClosed = true;
};

// A block in this process that starts full of a learner's leftovers and notes when it closes.
class RecordingBlock final : public SharedMemory {
public:
    // Fills every slot with 5 before attaching the storage, so a later read of 0 shows that the
    // application cleared the block rather than finding it empty.
    explicit RecordingBlock(std::shared_ptr<BlockRecord> record) : m_record(std::move(record)) {
        std::fill(std::begin(m_storage), std::end(m_storage), 5);
        attach(m_storage);
    }
    ~RecordingBlock() override { close(); }

protected:
    // Notes the release and asks the real guard whether the garage still counts as running; the
    // garage test expects it not to, which shows the guard is freed before the block.
    void release() override {
        m_record->closed = true;
        m_record->guardHeldWhenClosed = SingleInstance::isRunning("garage");
    }

private:
    std::shared_ptr<BlockRecord> m_record;
    // One 32-bit value per slot, held inside the object itself and 8-byte aligned.
    alignas(8) std::int32_t m_storage[slotCount] = {};
};

class RunSimulationTest : public ::testing::Test {
protected:
    RunSimulationTest() {
        // Every open gets the same in-memory store, so its values and write count can still be
        // checked after the window is gone.
        environment.openSettings = [this] { return settings; };
        // The real guard; its lock files land in the fixture's private runtime folder.
        environment.acquireGuard = [](std::string_view id) { return SingleInstance::tryAcquire(id); };
        // Records the requested name and hands out a RecordingBlock sharing this fixture's record;
        // the unknown-id and already-open tests expect the name to stay empty, showing no block
        // was requested.
        environment.openBlock = [this](const std::string& name) -> std::unique_ptr<SharedMemory> {
            openedBlock = name;
            return std::make_unique<RecordingBlock>(record);
        };
        // A single 1920x1040 screen to place windows on.
        environment.screens = [] { return std::vector<QRect>{QRect(0, 0, 1920, 1040)}; };
        // Defaults to the folder of the test executable, where the build puts the assets; tests
        // that need missing files point it at an empty temporary folder.
        environment.assetRoot = QCoreApplication::applicationDirPath();
        // A hand-driven clock that moves only when a test adds to now, so frame steps have exact
        // lengths.
        environment.now = [this] { return now; };
    }
    // A test that stops before closeAndWait would otherwise leave its window alive; the QPointer
    // is null once the window has been deleted.
    ~RunSimulationTest() override {
        if (window) delete window.data();
    }

    AppWindow* run(const QString& id, std::optional<QString> language) {
        // Runs the start-up coroutine to completion and keeps the result in a QPointer, so later
        // code can tell when the window is deleted.
        window = testing::runTask(runSimulation(id, std::move(language), environment));
        return window;
    }
    QString message() const {
        // Message windows show their text in a label with this object name; any other window gives
        // an empty string.
        const auto* text = window->findChild<QLabel*>(QStringLiteral("message-text"));
        return text ? text->text() : QString();
    }
    void closeAndWait() {
        window->close();
        // Polls up to 200 times at 5 ms, about a second, letting queued events run so the close
        // can delete the window.
        for (int i = 0; i < 200 && window; ++i) QTest::qWait(5);
        ASSERT_TRUE(window.isNull());
    }
    // The pictures the build puts beside the executable, copied below `root`.
    static void copyShippedAssets(const QString& root) {
        // Keeps each file's path relative to the executable's folder, so an assets file lands at
        // the same relative path under root; folders are made first, and a failed copy names its
        // target.
        const QDir source(QCoreApplication::applicationDirPath());
        QDirIterator files(source.filePath(QStringLiteral("assets")), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            const QString copy = QDir(root).filePath(source.relativeFilePath(file));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).path()));
            ASSERT_TRUE(QFile::copy(file, copy)) << copy.toStdString();
        }
    }
    // Set CORVANE_SHOTS to a folder to look at the windows.
    void shoot(const QString& name) {
        // Does nothing unless the variable names a folder; each shot is saved there as name.png.
        if (const QString dir = qEnvironmentVariable("CORVANE_SHOTS"); !dir.isEmpty())
            window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    // The guards' lock files go to a runtime folder of this test's own.
    testing::PrivateRuntimeFolder runtime;
    // Counts writes; tests use the count to show that message windows never save their bounds.
    std::shared_ptr<testing::MemorySettingsStore> settings = std::make_shared<testing::MemorySettingsStore>();
    std::shared_ptr<BlockRecord> record = std::make_shared<BlockRecord>();
    // Name of the last block requested through openBlock; empty when none was.
    std::string openedBlock;
    SimulationEnvironment environment;
    QPointer<AppWindow> window;
    // Current time of the fake clock, handed out through environment.now.
    Micros now{0};
};

// One pass per language in the same fixture; each pass closes its window before the next run
// replaces it, and no pass writes a setting.
TEST_F(RunSimulationTest, AnUnknownIdGetsASmallUnnamedMessageWindow) {
    for (const auto& [language, text] : {std::pair{"en", "Unknown simulation: foo"},
                                         std::pair{"tr", "Bilinmeyen simülasyon: foo"}}) {
        run(QStringLiteral("foo"), QString::fromLatin1(language));
        // An unknown id gets the fixed name unknown, a 420x220 size and the bare title, with no
        // bounds saved and no block requested.
        EXPECT_EQ(window->name(), QStringLiteral("unknown"));
        EXPECT_EQ(window->size(), QSize(420, 220));
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvane"));
        EXPECT_EQ(message(), QString::fromUtf8(text));
        EXPECT_FALSE(window->boundsSaving());
        EXPECT_TRUE(openedBlock.empty());
        shoot(QStringLiteral("unknown-") + QString::fromLatin1(language));
        closeAndWait();
    }
    EXPECT_EQ(settings->writes, 0);
}

TEST_F(RunSimulationTest, ASecondWindowOfARunningSimulationSaysSoAtItsBoundsAndKeepsThem) {
    // Stored bounds are x, y, width and height, so 50,60,1035,827 becomes QRect(50, 60, 1035,
    // 827).
    settings->values.insert(SettingsKeys::window(QStringLiteral("garage")), QStringLiteral("50,60,1035,827"));
    // Holding the guard here plays the part of a first window that is already running.
    const auto running = SingleInstance::tryAcquire("garage");
    ASSERT_NE(running, nullptr);

    run(QStringLiteral("garage"), QStringLiteral("en"));
    EXPECT_EQ(message(), QStringLiteral("This simulation is already open."));
    EXPECT_EQ(window->currentBounds(), QRect(50, 60, 1035, 827));
    EXPECT_TRUE(openedBlock.empty());
    shoot(QStringLiteral("already-open"));
    // The move must not be saved: after close the store still has zero writes and the old bounds.
    window->move(300, 300);
    closeAndWait();

    EXPECT_EQ(settings->writes, 0);
    EXPECT_EQ(settings->values.value(QStringLiteral("window.garage")).toString(), QStringLiteral("50,60,1035,827"));
    EXPECT_TRUE(SingleInstance::isRunning("garage")) << "the first window keeps its guard";
}

TEST_F(RunSimulationTest, ABlockThatCannotBeOpenedIsReportedWithItsReasonAndTheGuardIsFreedOnClose) {
    // The opener fails with SharedMemoryException; its text follows the fixed prefix in the
    // message.
    environment.openBlock = [](const std::string&) -> std::unique_ptr<SharedMemory> {
        throw SharedMemoryException("Paylaşımlı bellek eşlenemedi");
    };
    run(QStringLiteral("garage"), QStringLiteral("en"));
    EXPECT_EQ(message(), QStringLiteral("Shared memory could not be opened: Paylaşımlı bellek eşlenemedi"));
    EXPECT_EQ(window->name(), QStringLiteral("garage"));
    // The guard was taken before the block failed; it stays held while the message shows and goes
    // with the window.
    EXPECT_TRUE(SingleInstance::isRunning("garage"));
    closeAndWait();
    EXPECT_FALSE(SingleInstance::isRunning("garage"));
    EXPECT_EQ(settings->writes, 0);
}

TEST_F(RunSimulationTest, AnyOtherFailureOpeningTheBlockIsShownWithItsTextAndTheGuardIsFreedOnClose) {
    // As when the system lacks a function the block needs.
    environment.openBlock = [](const std::string&) -> std::unique_ptr<SharedMemory> {
        throw std::runtime_error("kernel32.dll has no CreateFileMappingW");
    };
    run(QStringLiteral("garage"), QStringLiteral("en"));
    // A plain std::runtime_error is caught as well; the window still arrives and no SimShell is
    // built.
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(message(), QStringLiteral("Shared memory could not be opened: kernel32.dll has no CreateFileMappingW"));
    EXPECT_EQ(window->findChild<SimShell*>(), nullptr);
    closeAndWait();
    EXPECT_FALSE(SingleInstance::isRunning("garage"));
}

TEST_F(RunSimulationTest, AMissingPictureIsNamedInsteadOfOpeningAnEmptyWindow) {
    // An empty temporary folder as asset root makes the first picture read fail.
    QTemporaryDir emptyRoot;
    environment.assetRoot = emptyRoot.path();
    run(QStringLiteral("garage"), QStringLiteral("en"));
    EXPECT_TRUE(message().startsWith(QStringLiteral("A simulation file could not be loaded: "))) << message().toStdString();
    // The message names the file that could not be read.
    EXPECT_TRUE(message().contains(QStringLiteral("garajArka.png"))) << message().toStdString();
    EXPECT_EQ(window->findChild<SimShell*>(), nullptr);
    EXPECT_FALSE(window->boundsSaving());
    shoot(QStringLiteral("missing-file"));
    closeAndWait();
    EXPECT_FALSE(SingleInstance::isRunning("garage"));
    // The block had already been opened when the pictures failed, and closing the window still
    // releases it.
    EXPECT_TRUE(record->closed);
}

// The car's model reads its track while the pictures are read: with everything missing, the
// track is the file named, as it was when the model was made first.
TEST_F(RunSimulationTest, WithEveryFileMissingTheModelsOwnIsNamed) {
    QTemporaryDir emptyRoot;
    environment.assetRoot = emptyRoot.path();
    run(QStringLiteral("self_driving"), QStringLiteral("en"));
    // The expected tail is the track mask's relative path after a leading separator, in the
    // platform's native separators.
    const QString track = QDir::toNativeSeparators(QStringLiteral("/") + QString::fromLatin1(SelfDrivingAssets::trackMask));
    EXPECT_TRUE(message().endsWith(track)) << message().toStdString();
    EXPECT_EQ(window->findChild<SimShell*>(), nullptr);
    closeAndWait();
    EXPECT_FALSE(SingleInstance::isRunning("self_driving"));
}

TEST_F(RunSimulationTest, AMissingMenuIconIsNamedToo) {
    QTemporaryDir root;
    const QDir source(QCoreApplication::applicationDirPath());
    // Only the garage image folder is copied, so the missing file named is one from outside that
    // folder.
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("assets/images/garage")));
    const QDir garage(source.filePath(QStringLiteral("assets/images/garage")));
    for (const QString& file : garage.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(garage.filePath(file), root.filePath(QStringLiteral("assets/images/garage/") + file)));
    environment.assetRoot = root.path();
    // Run in Turkish, so the message prefix follows that language.
    run(QStringLiteral("garage"), QStringLiteral("tr"));
    EXPECT_TRUE(message().startsWith(QStringLiteral("Simülasyon dosyası yüklenemedi: "))) << message().toStdString();
    EXPECT_TRUE(message().contains(QStringLiteral("cntrl2.png"))) << message().toStdString();
}

// Every picture comes from the root the start-up is given, even when the folder beside the
// executable holds a complete set: the car's track mask and the cabin panel's plate too.
TEST_F(RunSimulationTest, EveryPictureIsReadFromTheGivenAssetRoot) {
    QTemporaryDir root;
    copyShippedAssets(root.path());
    environment.assetRoot = root.path();

    // A track without a single line: the car's mask must come out empty.
    const QString mask = QDir(root.path()).filePath(QString::fromLatin1(SelfDrivingAssets::trackMask));
    // QImageReader reads only the shipped mask's size, so the all-black replacement has the same
    // dimensions.
    QImage noLines(QImageReader(mask).size(), QImage::Format_RGB32);
    noLines.fill(Qt::black);
    ASSERT_TRUE(QFile::remove(mask));
    ASSERT_TRUE(noLines.save(mask, "PNG"));
    run(QStringLiteral("self_driving"), QStringLiteral("en"));
    const auto* shell = window->findChild<SimShell*>();
    ASSERT_NE(shell, nullptr) << message().toStdString();
    // Every byte of the model's mask is 0, so the mask came from the black picture under root.
    const std::vector<std::uint8_t>& bytes = dynamic_cast<const SelfDrivingModel&>(shell->model()).mask().bytes;
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), std::ssize(bytes));
    closeAndWait();

    const QString plate = QDir(root.path()).filePath(QString::fromLatin1(ElevatorCabinPanel::plateAsset));
    // A plain 40x40 magenta picture replaces the plate; the self-driving window is already closed,
    // since run() overwrites window.
    QImage magenta(40, 40, QImage::Format_ARGB32);
    magenta.fill(Qt::magenta);
    ASSERT_TRUE(QFile::remove(plate));
    ASSERT_TRUE(magenta.save(plate, "PNG"));
    run(QStringLiteral("elevator"), QStringLiteral("en"));
    const auto* panel = window->findChild<ElevatorCabinPanel*>();
    ASSERT_NE(panel, nullptr) << message().toStdString();
    // The plate's corner, clear of the display and the buttons.
    EXPECT_EQ(panel->display()->parentWidget()->grab().toImage().pixelColor(4, 4), QColor(Qt::magenta));
}

TEST_F(RunSimulationTest, TheGarageOpensClearedWithItsShellAndClosesGuardBeforeBlock) {
    // With no stored bounds the garage opens at 1035x827 and does save its bounds.
    run(QStringLiteral("garage"), QStringLiteral("en"));
    ASSERT_NE(window->findChild<SimShell*>(), nullptr) << message().toStdString();
    EXPECT_EQ(openedBlock, "torvelgaraj");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvane - Garage"));
    EXPECT_EQ(window->size(), QSize(1035, 827));
    EXPECT_TRUE(window->boundsSaving());
    EXPECT_TRUE(SingleInstance::isRunning("garage"));

    SimShell* shell = window->findChild<SimShell*>();
    SharedMemory& block = shell->model().memory();
    // Every slot started at 5 in RecordingBlock, so reading 0 shows the start-up cleared the
    // block; only doorClosedPercent is set, to 100.
    for (int slot = 0; slot < SharedMemory::slotCount; ++slot) {
        if (slot != garage::doorClosedPercent) {
            EXPECT_EQ(block.read(slot), 0) << "slot " << slot;
        }
    }
    EXPECT_EQ(block.read(garage::doorClosedPercent), 100);
    shoot(QStringLiteral("garage"));
    // Narrowed only for a second screenshot; processEvents lets the layout follow before it is
    // taken.
    window->resize(720, 560);
    QCoreApplication::processEvents();
    shoot(QStringLiteral("garage-narrow"));

    // The keypad's "#" writes 1 while it is held.
    auto* hash = window->findChild<QWidget*>(QStringLiteral("key-#"));
    ASSERT_NE(hash, nullptr);
    // The slot follows the press and release at once, with no frame tick needed.
    QTest::mousePress(hash, Qt::LeftButton);
    EXPECT_EQ(block.read(garage::keyHash), 1);
    QTest::mouseRelease(hash, Qt::LeftButton);
    EXPECT_EQ(block.read(garage::keyHash), 0);

    // The learner opens the door: five steps of 31 ms raise it 10 of its 424 units.
    block.write(garage::doorMotor, 1);
    // After five ticks the clock is 155 ms on; 10 of 424 units is about 2.4 percent, so the closed
    // share goes from 100 to about 97.6 and reads back as 98.
    for (int frame = 0; frame < 5; ++frame) {
        now += Micros{31'000};
        // Each tick reads environment.now, which has moved 31 ms since the tick before.
        shell->frameTicker().tick();
    }
    EXPECT_EQ(block.read(garage::doorClosedPercent), 98);

    closeAndWait();
    EXPECT_TRUE(record->closed);
    EXPECT_FALSE(record->guardHeldWhenClosed) << "the guard goes before the block";
    // Exactly one write on close: the garage's bounds under window.garage.
    EXPECT_EQ(settings->writes, 1);
    EXPECT_TRUE(settings->values.contains(QStringLiteral("window.garage")));
}

TEST_F(RunSimulationTest, TheLanguageComesFromTheCommandLineThenTheStoreThenTurkish) {
    // The language given on the command line, the one in the store, and the title expected from
    // them.
    struct Case {
        std::optional<QString> commandLine;
        std::optional<QString> stored;
        const char* title;
    };
    // Order of choice: command line, then store, then Turkish; a stored language the app does not
    // know, de here, also falls back to Turkish.
    const Case cases[] = {
        {std::nullopt, QStringLiteral("en"), "Corvane - Garage"},
        {QStringLiteral("tr"), QStringLiteral("en"), "Corvane - Garaj"},
        {std::nullopt, std::nullopt, "Corvane - Garaj"},
        {std::nullopt, QStringLiteral("de"), "Corvane - Garaj"},
    };
    // The title is set before the pictures are read, so none are needed here.
    QTemporaryDir noPictures;
    environment.assetRoot = noPictures.path();
    for (const Case& c : cases) {
        // Cleared each pass so one case's stored language cannot leak into the next.
        settings->values.clear();
        if (c.stored) settings->values.insert(SettingsKeys::language(), *c.stored);
        run(QStringLiteral("garage"), c.commandLine);
        // On failure, prints the stored language, or - when none was stored.
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title)) << c.stored.value_or(QStringLiteral("-")).toStdString();
        closeAndWait();
    }
}

}  // namespace
}  // namespace corvane
