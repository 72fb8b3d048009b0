// The shipped pictures: every scene image at its simulation's exact pixel size, the menu
// icons, and every committed PNG still what its SVG source renders to.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QString>
#include <QTextStream>
#include <QTemporaryDir>

#include <optional>
#include <vector>

#include "core/shared_memory/shared_memory.h"
#include "simulations/garage/garage_model.h"
#include "simulations/garage/garage_scene.h"
#include "simulations/kit/scene/layered_painter.h"
#include "simulations/kit/scene/scene_images.h"
#include "artwork/artwork_renderer.h"
#include "artwork/fit_picture.h"
#include "simulations/registry.h"
#include "support/run_task.h"

namespace corvane {
namespace {

const QDir sourceRoot{QStringLiteral(CORVANE_SOURCE_ROOT)};

QString shippedFile(const QString& assetPath) { return sourceRoot.filePath(assetPath); }

TEST(ArtworkTest, EverySceneImageExistsAtItsSimulationsImageSize) {
    for (const ModuleDescriptor& module : simulationRegistry()) {
        const QSize expected(module.imageSize.width, module.imageSize.height);
        for (const std::string& path : module.imagePaths) {
            const QString asset = QString::fromStdString(path);
            SCOPED_TRACE(asset.toStdString());
            QImageReader reader(shippedFile(asset));
            if (!reader.canRead()) {
                ADD_FAILURE() << "missing or not an image: " << reader.fileName().toStdString();
                continue;
            }
            EXPECT_EQ(reader.size(), expected) << module.id;
            // The header alone can lie about a truncated file; the scene decodes the whole.
            const QImage image = reader.read();
            EXPECT_FALSE(image.isNull()) << reader.errorString().toStdString();
        }
    }
}

// The icons and logos the windows show at a fixed logical size: each must exist at twice that
// size at least (in the logos' case, twice the height), so a 2x screen shows it sharp.
TEST(ArtworkTest, IconsAndLogosAreSharpOnHighDensityScreens) {
    struct Case {
        const char* asset;
        QSize shown;  // width 0: any width, the height fixed
    };
    std::vector<Case> cases;
    // The simulation window's menu.
    for (const char* name : {"cntrl2", "rstrt2", "stp2", "ply2", "ontop", "wrng2"})
        cases.push_back({name, QSize(16, 16)});
    // The launcher: sidebar tiles, start button, status bar logo, documents and videos.
    for (const char* name : {"menu_room", "menu_garage", "menu_elevator", "menu_self_driving"})
        cases.push_back({name, QSize(40, 40)});
    cases.push_back({"sim_logo", QSize(64, 64)});
    cases.push_back({"torvel_logo", QSize(0, 16)});
    for (const char* name : {"icon_0", "icon_1", "icon_2", "icon_3", "icon_4", "icon_5", "icon_6"})
        cases.push_back({name, QSize(40, 40)});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        const QString folder = QString::fromLatin1(c.asset).startsWith(QLatin1String("icon_"))
                                   ? QStringLiteral("docvid") : QStringLiteral("common");
        const QImage icon(shippedFile(QStringLiteral("assets/images/%1/%2.png").arg(folder, QLatin1String(c.asset))));
        ASSERT_FALSE(icon.isNull());
        EXPECT_TRUE(icon.hasAlphaChannel());
        EXPECT_GE(icon.height(), 2 * c.shown.height());
        if (c.shown.width() == 0) continue;
        // Drawn in the proportions it is shown in: a stretched picture would look squashed.
        EXPECT_EQ(icon.width() * c.shown.height(), icon.height() * c.shown.width());
    }
}

struct RenderRun {
    int exitCode;
    QString log;
};

RenderRun runRenderer(const QStringList& arguments) {
    QProcess renderer;
    renderer.setProcessChannelMode(QProcess::MergedChannels);
    renderer.start(QStringLiteral(CORVANE_ARTWORK_RENDERER), arguments);
    if (!renderer.waitForFinished(240000) || renderer.exitStatus() != QProcess::NormalExit)
        return {-1, QStringLiteral("renderer did not finish")};
    return {renderer.exitCode(), QString::fromLocal8Bit(renderer.readAll())};
}

void writeSource(const QString& path, const QByteArray& svg) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(svg);
}

// The renderer's contract: the PNG has the declared pixel size whatever the viewBox, the same
// bytes on every run, and a source it would draw wrongly is refused rather than rendered.
TEST(ArtworkRendererTest, RendersTheDeclaredSizeAndRefusesWhatItCannotDraw) {
    struct Case {
        const char* name;
        QByteArray svg;
        std::optional<QSize> size;  // absent: the renderer must refuse the source
        const char* complaint;
    };
    const QByteArray open = R"svg(<svg xmlns="http://www.w3.org/2000/svg" )svg";
    const std::vector<Case> cases = {
        {"stretched", open + R"svg(width="101" height="57" viewBox="0 0 10 5"><rect width="5" height="5" fill="red"/></svg>)svg",
         QSize(101, 57), ""},
        {"pixels", open + R"svg(width="20px" height="30px"><circle cx="10" cy="10" r="5"/></svg>)svg", QSize(20, 30), ""},
        {"nosize", open + R"svg(viewBox="0 0 10 5"><rect width="5" height="5"/></svg>)svg", std::nullopt, "width and height"},
        {"fraction", open + R"svg(width="10.5" height="5"><rect width="5" height="5"/></svg>)svg", std::nullopt, "width and height"},
        {"clip", open + R"svg(width="10" height="10"><clipPath id="c"><rect width="5" height="5"/></clipPath></svg>)svg",
         std::nullopt, "clipPath"},
        {"filtered", open + R"svg(width="10" height="10"><rect width="5" height="5" filter="url(#f)"/></svg>)svg",
         std::nullopt, "filter"},
        {"text", open + R"svg(width="10" height="10"><text x="1" y="9">A</text></svg>)svg", std::nullopt, "<text>"},
        {"dangling", open + R"svg(width="10" height="10"><rect width="5" height="5" fill="url(#none)"/></svg>)svg",
         std::nullopt, "#none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        writeSource(dir.filePath(QStringLiteral("src/case/%1.svg").arg(c.name)), c.svg);
        const QString png = dir.filePath(QStringLiteral("out/case/%1.png").arg(c.name));
        const QStringList arguments{dir.filePath(QStringLiteral("src")), dir.filePath(QStringLiteral("out")),
                                    QStringLiteral("case")};
        const RenderRun first = runRenderer(arguments);
        if (!c.size) {
            EXPECT_NE(first.exitCode, 0);
            EXPECT_TRUE(first.log.contains(QString::fromUtf8(c.complaint))) << first.log.toStdString();
            EXPECT_FALSE(QFile::exists(png));
            continue;
        }
        ASSERT_EQ(first.exitCode, 0) << first.log.toStdString();
        const QImage image(png);
        EXPECT_EQ(image.size(), *c.size);
        EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0) << "background not transparent";
        QFile firstBytes(png);
        ASSERT_TRUE(firstBytes.open(QIODevice::ReadOnly));
        const QByteArray bytes = firstBytes.readAll();
        firstBytes.close();
        ASSERT_EQ(runRenderer(arguments).exitCode, 0);
        QFile secondBytes(png);
        ASSERT_TRUE(secondBytes.open(QIODevice::ReadOnly));
        EXPECT_EQ(secondBytes.readAll(), bytes) << "two runs wrote different files";
    }
}

// A straight-alpha downscale (Qt's PNG reader at a scaled size) mixes the colour of transparent
// pixels into the edges beside them: they must carry the edge's colour, not black.
TEST(ArtworkRendererTest, TransparentPixelsBesideAnEdgeCarryItsColour) {
    const QImage image = artwork::renderArtwork(
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10"><rect width="10" height="10" fill="#3080c0"/></svg>)svg");
    ASSERT_EQ(image.format(), QImage::Format_ARGB32);
    const QRgb beside = image.pixel(12, 5);
    EXPECT_EQ(qAlpha(beside), 0);
    EXPECT_EQ(qRgb(qRed(beside), qGreen(beside), qBlue(beside)), qRgb(0x30, 0x80, 0xc0));
    EXPECT_EQ(image.pixel(39, 5), 0u) << "far from any edge nothing needs a colour";

    QImageReader::setAllocationLimit(0);
    QBuffer png;
    png.open(QIODevice::ReadWrite);
    ASSERT_TRUE(image.save(&png, "png"));
    png.seek(0);
    QImageReader reader(&png, "png");
    reader.setScaledSize(QSize(30, 8));
    const QImage decoded = reader.read();
    // The edge column at 7.5 of 30 is partly covered; its colour must stay the rectangle's.
    const QColor edge = decoded.pixelColor(7, 4);
    ASSERT_GT(edge.alpha(), 0);
    ASSERT_LT(edge.alpha(), 255);
    EXPECT_NEAR(edge.red(), 0x30, 3);
    EXPECT_NEAR(edge.green(), 0x80, 3);
    EXPECT_NEAR(edge.blue(), 0xc0, 3);
}

// A picture read as data (the track lines) keeps every transparent pixel black: coloured, it
// would read as a wall where nothing is drawn.
TEST(ArtworkRendererTest, DataPicturesKeepTransparentPixelsBlack) {
    const QImage image = artwork::renderArtwork(
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10" data-edge-colours="none"><rect width="10" height="10" fill="#ffffff"/></svg>)svg");
    ASSERT_EQ(image.format(), QImage::Format_ARGB32);
    EXPECT_EQ(image.pixel(5, 5), qRgba(255, 255, 255, 255));
    EXPECT_EQ(image.pixel(11, 5), 0u);
}

TEST(ArtworkRendererTest, ANamedFolderThatDoesNotExistFailsTheRun) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const RenderRun run = runRenderer({dir.path(), dir.filePath(QStringLiteral("out")), QStringLiteral("nope")});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.log.contains(QStringLiteral("nope"))) << run.log.toStdString();
}

// Pixels whose colour differs by more than a rounding step in any channel.
qsizetype differingPixels(const QImage& a, const QImage& b) {
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    qsizetype count = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            const int diff = std::max({std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                                       std::abs(qBlue(p[x]) - qBlue(q[x])), std::abs(qAlpha(p[x]) - qAlpha(q[x]))});
            if (diff > 8) ++count;
        }
    }
    return count;
}

// The PNGs are committed beside their sources; an edited SVG whose PNG was not rendered again
// would ship a picture nobody can reproduce. Drawn in-process by the renderer's own code: PNG
// compression is what makes the program slow, and it cannot change a pixel.
TEST(ArtworkTest, CommittedPicturesAreWhatTheirSourcesRenderTo) {
    const QDir sources(sourceRoot.filePath(QStringLiteral("assets/src")));
    int compared = 0;
    QDirIterator it(sources.path(), {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = sources.relativeFilePath(source).chopped(4) + QStringLiteral(".png");
        SCOPED_TRACE(relative.toStdString());
        ++compared;
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QImage fresh;
        try {
            fresh = artwork::renderArtwork(file.readAll());
        } catch (const artwork::ArtworkError& error) {
            ADD_FAILURE() << "the source does not render: " << error.what();
            continue;
        }
        const QImage committed(shippedFile(QStringLiteral("assets/images/") + relative));
        if (committed.isNull()) {
            ADD_FAILURE() << "rendered from a source but not committed";
            continue;
        }
        if (committed.size() != fresh.size()) {
            ADD_FAILURE() << "committed at a different size";
            continue;
        }
        // Another Qt build may round an antialiased edge differently; a changed drawing
        // moves far more pixels than one in ten thousand.
        const qsizetype allowed = qsizetype(fresh.width()) * fresh.height() / 10000;
        EXPECT_LE(differingPixels(fresh, committed), allowed);
    }
    EXPECT_GT(compared, 0);
}

// Scaling a screenshot down: proportions kept, never enlarged, and each pixel the average of
// the area it covers, weighted by how much of each source pixel falls into it.
TEST(FitPictureTest, ScalesDownByAveragingTheCoveredArea) {
    const auto picture = [](QSize size, std::vector<QRgb> pixels) {
        QImage image(size, QImage::Format_ARGB32);
        for (int i = 0; i < int(pixels.size()); ++i) image.setPixel(i % size.width(), i / size.width(), pixels[std::size_t(i)]);
        return image;
    };
    const auto plain = [](QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    };
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    struct Case {
        const char* name;
        QImage source;
        QSize box;
        QSize size;
        std::vector<QRgb> expected;  // empty: only the size is checked
    };
    const std::vector<Case> cases = {
        {"wide", plain(QSize(300, 100)), QSize(60, 60), QSize(60, 20), {}},
        {"tall", plain(QSize(100, 300)), QSize(60, 60), QSize(20, 60), {}},
        {"fits already", picture(QSize(2, 1), {qRgb(10, 20, 30), qRgb(40, 50, 60)}), QSize(20, 20), QSize(2, 1),
         {qRgb(10, 20, 30), qRgb(40, 50, 60)}},
        {"stripes", picture(QSize(4, 2), {white, black, white, black, white, black, white, black}), QSize(2, 2),
         QSize(2, 1), {qRgb(128, 128, 128), qRgb(128, 128, 128)}},
        // Three pixels into two: each output pixel covers one and a half source pixels.
        {"thirds", picture(QSize(3, 1), {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}), QSize(2, 1),
         QSize(2, 1), {qRgb(170, 85, 0), qRgb(0, 85, 170)}},
        // A transparent pixel lends no colour: half covered white stays white.
        {"transparent", picture(QSize(2, 1), {white, qRgba(0, 0, 0, 0)}), QSize(1, 1), QSize(1, 1),
         {qRgba(255, 255, 255, 128)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage fitted = artwork::fitPicture(c.source, c.box);
        ASSERT_EQ(fitted.size(), c.size);
        for (int i = 0; i < int(c.expected.size()); ++i) {
            const QColor got = fitted.pixelColor(i % c.size.width(), i / c.size.width());
            const QColor want = QColor::fromRgba(c.expected[std::size_t(i)]);
            EXPECT_NEAR(got.red(), want.red(), 1) << i;
            EXPECT_NEAR(got.green(), want.green(), 1) << i;
            EXPECT_NEAR(got.blue(), want.blue(), 1) << i;
            EXPECT_NEAR(got.alpha(), want.alpha(), 1) << i;
        }
    }
}

// The service host's showcase pictures are the README's screenshots of the running windows,
// scaled as host/artwork/showcase.txt says: a new screenshot must bring a new showcase.
TEST(ArtworkTest, ShowcasePicturesAreTheirScreenshotsScaled) {
    QFile list(shippedFile(QStringLiteral("host/artwork/showcase.txt")));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream lines(&list);
    QSize box;
    QStringList shown;
    while (!lines.atEnd()) {
        const QStringList fields = lines.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.isEmpty() || fields[0].startsWith(QLatin1Char('#'))) continue;
        if (fields[0] == QLatin1String("fit")) {
            ASSERT_EQ(fields.size(), 3);
            box = QSize(fields[1].toInt(), fields[2].toInt());
            continue;
        }
        ASSERT_EQ(fields.size(), 2) << fields.join(QLatin1Char(' ')).toStdString();
        ASSERT_FALSE(box.isEmpty()) << "the fit line comes first";
        SCOPED_TRACE(fields[0].toStdString());
        shown << fields[0];
        const QImage screenshot(shippedFile(fields[1]));
        ASSERT_FALSE(screenshot.isNull()) << fields[1].toStdString();
        const QImage fresh = artwork::fitPicture(screenshot, box);
        const QImage committed(shippedFile(QStringLiteral("host/content/public/showcase/") + fields[0]));
        ASSERT_EQ(committed.size(), fresh.size());
        EXPECT_EQ(differingPixels(fresh, committed), 0);
    }
    // Every simulation's documents list points at its showcase picture.
    shown.sort();
    EXPECT_EQ(shown, QStringList({QStringLiteral("elevator.png"), QStringLiteral("garage.png"),
                                  QStringLiteral("room.png"), QStringLiteral("self-driving.png")}));
}

// -- the pictures fit their scenes ----------------------------------------------------------

std::shared_ptr<const SceneImages> loadShipped(const char* id) {
    const ModuleDescriptor* module = findSimulation(id);
    return testing::runTask(SceneImages::load(*module, sourceRoot.path()));
}

// The scene painted at twice its logical size onto a transparent canvas, so a sliver of one
// logical pixel still shows and a hole in the pictures stays transparent.
QImage paintScene(const SceneLayers& layers, const std::shared_ptr<const SceneImages>& images, QSize logical) {
    QImage canvas(logical * 2, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    LayeredPainter(([layers] { return layers; }), images, QSizeF(logical)).paint(painter, QSizeF(canvas.size()));
    return canvas;
}

SceneLayers without(SceneLayers layers, const char* asset) {
    std::erase_if(layers, [asset](const SceneLayer& layer) {
        const auto* image = std::get_if<ImageLayer>(&layer);
        return image && image->asset == QLatin1String(asset);
    });
    return layers;
}

TEST(ArtworkFitTest, TheFullyOpenGarageDoorIsHiddenBehindTheLintel) {
    const auto images = loadShipped("garage");
    LocalSharedMemory memory;
    GarageModel model(memory);
    memory.write(12, 1);
    while (model.doorOffset() > -426) model.step();
    for (bool lamp : {false, true}) {
        SCOPED_TRACE(lamp ? "lamp on" : "lamp off");
        memory.write(13, lamp ? 1 : 0);
        const SceneLayers open = GarageScene::layers(model);
        const QImage withDoor = paintScene(open, images, QSize(1019, 633));
        const QImage withoutDoor = paintScene(without(open, GarageScene::door), images, QSize(1019, 633));
        EXPECT_EQ(differingPixels(withDoor, withoutDoor), 0);
    }
    // And the closed door does show: the comparison above can see a door.
    memory.write(12, 2);
    while (model.doorOffset() < 0) model.step();
    const SceneLayers closed = GarageScene::layers(model);
    EXPECT_GT(differingPixels(paintScene(closed, images, QSize(1019, 633)),
                              paintScene(without(closed, GarageScene::door), images, QSize(1019, 633))),
              100000);
}

}  // namespace
}  // namespace corvane
