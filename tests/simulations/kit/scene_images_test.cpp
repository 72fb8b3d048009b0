/*
 * Checks how scene pictures are sized, decoded, kept in prepared files and turned into masks,
 * using pictures written into a temporary folder laid out like the folder beside the executable.
 * SceneImages::decodeWidth picks the width a picture is decoded at. SceneImages::load reads every
 * listed path under a root and fails as a whole when any of them is missing or unreadable.
 * preparePictures writes one prepared file per picture, which a later load maps instead of
 * decoding while the file still matches. loadImageMask turns a picture into one byte per pixel,
 * and the last test builds a model through a SimulationModule to show that the mask is loaded
 * first and handed to the model.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstring>
#include <functional>

#include "support/run_task.h"
#include "simulations/kit/scene/image_mask_loader.h"
#include "simulations/kit/scene/prepared_pictures.h"
#include "simulations/kit/scene/scene_images.h"
#include "simulations/kit/simulation_module.h"
#include "simulations/registry.h"

namespace corvane {
namespace {

// A folder laid out like the one beside the executable.
class AssetFolder {
public:
    // Every asset path below is relative to this root; QTemporaryDir removes the folder and all it
    // holds when the AssetFolder is destroyed, so each test and each loop pass starts from an
    // empty one.
    QString root() const { return m_dir.path(); }

    // Parent folders are created first because the asset paths are nested; ASSERT_TRUE only
    // returns from this void helper, so a failed save ends this call and marks the test failed.
    void writePng(const QString& assetPath, const QImage& image) const {
        const QString file = QDir(root()).filePath(assetPath);
        QDir().mkpath(QFileInfo(file).path());
        ASSERT_TRUE(image.save(file, "PNG"));
    }
    // Writes raw bytes as they are, for files that must exist on disk but not decode as pictures.
    void writeBytes(const QString& assetPath, const QByteArray& bytes) const {
        const QString file = QDir(root()).filePath(assetPath);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

private:
    QTemporaryDir m_dir;
};

// A solid ARGB32 picture, so every pixel read back later has the fill's exact colour.
QImage filled(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TEST(SceneImages, DecodeWidthIsTheImageWidthCappedAtTwoAndAHalfLogicalWidths) {
    // expected.at throws for an id missing from this map, so a newly registered simulation fails
    // here until its width is added.
    const std::map<std::string, int> expected{{"room", 2500}, {"garage", 2548}, {"elevator", 998}, {"self_driving", 1703}};
    for (const ModuleDescriptor& d : simulationRegistry()) {
        SCOPED_TRACE(d.id);
        EXPECT_EQ(SceneImages::decodeWidth(d), expected.at(d.id));
    }
    // Halves away from zero: 2.5 × 101 = 252.5 gives 253.
    EXPECT_EQ(SceneImages::decodeWidth(QSize(1000, 10), QSize(101, 10)), 253);
}

// The files on disk are only 271 pixels wide, but the decode width comes from the sizes passed in:
// 2.5 × 1019 = 2547.5, rounded to 2548, below the image width of 2709, and each file is scaled to
// that width.
TEST(SceneImages, LoadsEveryPathAtTheDecodeWidthKeepingTheAspectRatio) {
    AssetFolder folder;
    folder.writePng("assets/images/t/back.png", filled(QSize(271, 168), Qt::red));
    folder.writePng("assets/images/t/door.png", filled(QSize(271, 168), Qt::blue));

    const auto images = testing::runTask(SceneImages::load({"assets/images/t/back.png", "assets/images/t/door.png"},
                                                         QSize(2709, 1684), QSize(1019, 633), folder.root()));
    ASSERT_TRUE(images);
    // imageSize reports the image size passed in, not the decoded size.
    EXPECT_EQ(images->imageSize(), QSize(2709, 1684));
    const ScenePicture* door = images->find("assets/images/t/door.png");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->decodedSize, QSize(2548, 1580));  // 168 × 2548 ÷ 271 = 1579.6
    EXPECT_EQ(door->pixels.pixel(1000, 700), QColor(Qt::blue).rgba());
    // The scale relates the decoded width to the image width: 2548 ÷ 2709.
    EXPECT_DOUBLE_EQ(images->decodedScale(*door), 2548.0 / 2709.0);
    EXPECT_NE(images->find("assets/images/t/back.png"), nullptr);
    // Only listed paths are found; any other path gives null.
    EXPECT_EQ(images->find("assets/images/t/other.png"), nullptr);
}

TEST(SceneImages, AMissingOrBrokenFileFailsTheWholeLoadNamingIt) {
    AssetFolder folder;
    folder.writePng("assets/images/t/a.png", filled(QSize(20, 10), Qt::red));
    // A file that exists but that the decoder rejects, so the load reports undecodable rather than
    // missing.
    folder.writeBytes("assets/images/t/broken.png", QByteArray("\x89PNG\r\n\x1a\n not really", 20));

    struct Case {
        QString path;
        AssetException::Reason reason;
    };
    // Each case lists a good picture next to the bad one, showing that one bad path fails the
    // whole load and that the exception names the bad path, not the good one.
    for (const Case& c : {Case{"assets/images/t/gone.png", AssetException::Reason::missing},
                          Case{"assets/images/t/broken.png", AssetException::Reason::undecodable}}) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            testing::runTask(SceneImages::load({"assets/images/t/a.png", c.path}, QSize(20, 10), QSize(20, 10),
                                             folder.root()));
            // Reached only if load returned normally instead of throwing.
            ADD_FAILURE() << "the load succeeded";
        } catch (const AssetException& e) {
            EXPECT_EQ(e.assetPath(), c.path);
            EXPECT_EQ(e.reason(), c.reason);
            // what() is the full native path under the given root, so the message shows where the
            // file was looked for.
            EXPECT_EQ(QString::fromStdString(e.what()),
                      QDir::toNativeSeparators(QDir(folder.root()).filePath(c.path)));
        }
    }
}

// Compares decoded size, offset, pixel format and every pixel for each path; ASSERT_NE returns
// from this helper on a missing picture, skipping the paths after it.
void expectSamePictures(const SceneImages& expected, const SceneImages& actual, const QStringList& paths) {
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const ScenePicture* want = expected.find(path);
        const ScenePicture* got = actual.find(path);
        ASSERT_NE(want, nullptr);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->decodedSize, want->decodedSize);
        EXPECT_EQ(got->offset, want->offset);
        EXPECT_EQ(got->pixels.format(), want->pixels.format());
        EXPECT_TRUE(got->pixels == want->pixels);
    }
}

// Runs the asynchronous load to completion and hands back its result, or lets its exception
// through.
std::shared_ptr<const SceneImages> loadFor(const ModuleDescriptor& simulation, const QString& root) {
    return testing::runTask(SceneImages::load(simulation, root));
}

// Every shipped picture, read from its prepared file, is the very picture its decoding gives.
TEST(PreparedPictures, GiveEverySimulationExactlyTheDecodedPictures) {
    // The real pictures are copied from beside the test executable, so the shipped assets must be
    // installed there; a missing one fails the copy assertion.
    const QDir shipped(QCoreApplication::applicationDirPath());
    for (const ModuleDescriptor& simulation : simulationRegistry()) {
        SCOPED_TRACE(simulation.id);
        AssetFolder folder;
        for (const QString& path : SceneImages::assetPaths(simulation)) {
            QDir().mkpath(QFileInfo(QDir(folder.root()).filePath(path)).path());
            ASSERT_TRUE(QFile::copy(shipped.filePath(path), QDir(folder.root()).filePath(path)));
        }
        // Loaded before preparePictures runs, so these pictures come from decoding; the second
        // load below reads the prepared files.
        const auto decoded = loadFor(simulation, folder.root());
        preparePictures(simulation, folder.root(), folder.root());
        for (const QString& path : SceneImages::assetPaths(simulation))
            ASSERT_TRUE(QFileInfo::exists(preparedFilePath(path, folder.root()))) << path.toStdString();
        expectSamePictures(*decoded, *loadFor(simulation, folder.root()), SceneImages::assetPaths(simulation));
    }
}

// Rewrites a prepared file's header through `change`, or cuts `cut` bytes off its end.
void alterPrepared(const QString& file, const std::function<void(PreparedPictureHeader&)>& change, int cut) {
    QFile prepared(file);
    ASSERT_TRUE(prepared.open(QIODevice::ReadOnly));
    QByteArray bytes = prepared.readAll();
    prepared.close();
    PreparedPictureHeader header;
    // The header is copied out as raw bytes, changed, and copied back over the same bytes, so
    // every other header field and all pixel bytes stay as written.
    std::memcpy(&header, bytes.constData(), sizeof header);
    if (change) change(header);
    std::memcpy(bytes.data(), &header, sizeof header);
    // chop with a count at least the array's length leaves it empty, which the no-header case
    // relies on.
    bytes.chop(cut);
    // Truncate makes the shorter content replace the whole file instead of overwriting only its
    // start.
    ASSERT_TRUE(prepared.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(prepared.write(bytes), bytes.size());
}

TEST(PreparedPictures, AreUsedOnlyWhileTheyMatchTheSourceTheDecoderAndTheWidth) {
    ModuleDescriptor simulation;
    simulation.imagePaths = {"assets/images/t/door.png"};
    simulation.imageSize = {40, 20};
    simulation.logicalSize = {16, 8};  // decoded at 40 pixels wide: the file's own width
    const QString path = "assets/images/t/door.png";
    QImage door = filled(QSize(40, 20), Qt::transparent);
    door.setPixelColor(30, 5, Qt::blue);

    struct Case {
        const char* name;
        std::function<void(PreparedPictureHeader&)> change;
        int cut;  // bytes cut off the file's end
        bool changeSource;
        SizeI logicalSize;
        bool used;
    };
    // Each case starts from a freshly prepared file and spoils exactly one thing, so only that
    // thing can make the load decode instead; logical size 8 × 4 gives a decode width of 2.5 × 8 =
    // 20, not the 40 the file was prepared at.
    const Case cases[] = {
        {"matching", {}, 0, false, {16, 8}, true},
        {"the source changed", {}, 0, true, {16, 8}, false},
        {"another decode width", {}, 0, false, {8, 4}, false},
        {"another decoder", [](auto& h) { std::strcpy(h.decoder, "Qt 5.0.0"); }, 0, false, {16, 8}, false},
        {"a box outside the canvas", [](auto& h) { h.offsetX = 38; }, 0, false, {16, 8}, false},
        {"the other byte order", [](auto& h) { h.byteOrder = 0x04030201; }, 0, false, {16, 8}, false},
        {"pixels cut short", {}, 4, false, {16, 8}, false},
        {"more pixels promised than held", [](auto& h) { ++h.height; }, 0, false, {16, 8}, false},
        {"no header at all", {}, 1 << 20, false, {16, 8}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssetFolder folder;
        folder.writePng(path, door);
        // The file is prepared from the untouched picture; the source change below comes
        // afterwards, so the prepared file then describes an older source.
        preparePictures(simulation, folder.root(), folder.root());
        alterPrepared(preparedFilePath(path, folder.root()), c.change, c.cut);
        if (c.changeSource) {
            QImage moved = door;
            moved.setPixelColor(31, 5, Qt::red);
            folder.writePng(path, moved);
        }
        // Only the logical size varies per case; the prepared file was always written for 16 × 8.
        ModuleDescriptor loaded = simulation;
        loaded.logicalSize = c.logicalSize;
        const ScenePicture* picture = loadFor(loaded, folder.root())->find(path);
        ASSERT_NE(picture, nullptr);
        // A prepared picture is painted from its file in place; a decoded one from memory.
        EXPECT_EQ(picture->mapping != nullptr, c.used);
        // In every case here a picture is produced: a rejected prepared file falls back to
        // decoding rather than failing the load.
        EXPECT_FALSE(picture->pixels.isNull());
    }
}

TEST(ImageMask, SetsThePixelsWhoseRedIsNotZeroAtExactlyTheAskedSize) {
    AssetFolder folder;
    // 8 × 4 picture of 2 × 2 blocks; scaled to 4 × 2 each block becomes one pixel.
    QImage picture = filled(QSize(8, 4), Qt::black);
    {
        QPainter painter(&picture);
        painter.fillRect(QRect(0, 0, 2, 2), QColor(255, 0, 0));
        painter.fillRect(QRect(2, 0, 2, 2), QColor(0, 255, 255));  // no red: clear
        painter.fillRect(QRect(6, 2, 2, 2), QColor(1, 0, 0));      // the faintest red: set
    }
    folder.writePng("assets/images/t/mask.png", picture);

    const ImageMask mask = testing::runTask(loadImageMask("assets/images/t/mask.png", 4, 2, folder.root()));
    ASSERT_EQ(mask.width, 4);
    ASSERT_EQ(mask.height, 2);
    // Row by row: the top row is the red block, the cyan block and two black blocks, and the
    // bottom row is three black blocks and the faint red one, giving 1,0,0,0 then 0,0,0,1.
    EXPECT_EQ(mask.bytes, (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_TRUE(mask.at(0, 0));
    // at returns false for coordinates outside 0..width−1 and 0..height−1 instead of reading past
    // the bytes; (3,1) is the last set pixel, (4,1) and (3,2) lie just beyond it.
    EXPECT_FALSE(mask.at(-1, 0));
    EXPECT_FALSE(mask.at(4, 1));
    EXPECT_FALSE(mask.at(3, 2));

    // A missing mask file throws AssetException, as a missing scene picture does.
    EXPECT_THROW(testing::runTask(loadImageMask("assets/images/t/none.png", 4, 2, folder.root())), AssetException);
}

// A module whose model records what it was built with.
struct ProbeModel final : SimulationModel {
    // The mask is copied only when one was passed, so an empty optional tells the test that none
    // was given.
    ProbeModel(SharedMemory& m, const ModelInputs& inputs) : SimulationModel(m) {
        if (inputs.trackMask) mask = *inputs.trackMask;
    }
    void reset() override {}
    std::vector<SimTicker> createTickers() override { return {}; }
    std::optional<ImageMask> mask;
};

// Draws nothing and has no manual controls; only the descriptor's createModel is exercised.
struct ProbeModule final : SimulationModule {
    using SimulationModule::SimulationModule;
    SceneLayers layers(const SimulationModel&) const override { return {}; }
    QWidget* createManualControls(QWidget*) const override { return nullptr; }
};

// The logical size 3 × 2 is the size the mask is loaded at; createModel hands the inputs to
// ProbeModel so the test can read what it got.
ModuleDescriptor probeDescriptor(std::optional<std::string> maskAsset) {
    ModuleDescriptor d;
    d.id = "probe";
    d.logicalSize = {3, 2};
    d.maskAsset = std::move(maskAsset);
    d.createModel = [](SharedMemory& m, const ModelInputs& inputs) -> std::unique_ptr<SimulationModel> {
        return std::make_unique<ProbeModel>(m, inputs);
    };
    return d;
}

TEST(SimulationModule, CreatesTheModelWithTheMaskLoadedFirstWhenThereIsOne) {
    LocalSharedMemory memory;
    AssetFolder folder;

    const ModuleDescriptor plain = probeDescriptor(std::nullopt);
    auto model = testing::runTask(ProbeModule(plain).createModelAsync(memory, folder.root()));
    EXPECT_FALSE(dynamic_cast<ProbeModel&>(*model).mask.has_value());

    // The mask is read from below the given root (never beside the executable), at the
    // logical size.
    folder.writePng("assets/images/probe/track.png", filled(QSize(30, 20), Qt::red));
    const ModuleDescriptor masked = probeDescriptor("assets/images/probe/track.png");
    model = testing::runTask(ProbeModule(masked).createModelAsync(memory, folder.root()));
    const auto& mask = dynamic_cast<ProbeModel&>(*model).mask;
    ASSERT_TRUE(mask.has_value());
    // A 30 × 20 all-red picture scaled to the 3 × 2 logical size: every pixel keeps red, so the
    // far corner (2,1) is set.
    EXPECT_EQ(mask->width, 3);
    EXPECT_EQ(mask->height, 2);
    EXPECT_TRUE(mask->at(2, 1));

    const ModuleDescriptor missing = probeDescriptor("assets/images/probe-none/track.png");
    // A mask asset that cannot be found makes model creation throw rather than build a model
    // without it.
    EXPECT_THROW(testing::runTask(ProbeModule(missing).createModelAsync(memory, folder.root())), AssetException);
}

}  // namespace
}  // namespace corvane
