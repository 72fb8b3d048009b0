// The shipped pictures: every scene image at its simulation's exact pixel size, the menu
// icons, and every committed PNG still what its SVG source renders to.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <vector>

#include "simulations/registry.h"

namespace corvane {
namespace {

// Source tree root fixed at build time through CORVANE_SOURCE_ROOT. Every asset path below is
// resolved against it, not against the working directory.
const QDir sourceRoot{QStringLiteral(CORVANE_SOURCE_ROOT)};

QString shippedFile(const QString& assetPath) { return sourceRoot.filePath(assetPath); }

// Every registered module's image paths must decode at exactly module.imageSize. A path that can't
// be read records a failure and moves on, so one bad path doesn't hide the others.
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
            // size() comes from the header alone, so it is checked before the full decode below.
            EXPECT_EQ(reader.size(), expected) << module.id;
            // The header alone can lie about a truncated file; the scene decodes the whole.
            const QImage image = reader.read();
            EXPECT_FALSE(image.isNull()) << reader.errorString().toStdString();
        }
    }
}

TEST(ArtworkTest, MenuIconsAreSquareAndSharpOnHighDensityScreens) {
    for (const char* name : {"cntrl2", "rstrt2", "stp2", "ply2", "ontop", "wrng2"}) {
        SCOPED_TRACE(name);
        const QImage icon(shippedFile(QStringLiteral("assets/images/common/%1.png").arg(name)));
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.width(), icon.height());
        // Shown 16 by 16; at least twice that keeps them crisp on a 2x screen.
        EXPECT_GE(icon.width(), 32);
        // hasAlphaChannel checks only that the image format carries alpha, not that any pixel is
        // transparent.
        EXPECT_TRUE(icon.hasAlphaChannel());
    }
}

// One renderer run: its exit code, -1 when it timed out or crashed, and its stdout and stderr
// merged into one log.
struct RenderRun {
    int exitCode;
    QString log;
};

// Runs the renderer executable named at build time and waits up to 240 seconds. Output channels
// are merged so a complaint is found in log whichever stream printed it.
RenderRun runRenderer(const QStringList& arguments) {
    QProcess renderer;
    renderer.setProcessChannelMode(QProcess::MergedChannels);
    renderer.start(QStringLiteral(CORVANE_ARTWORK_RENDERER), arguments);
    // A timeout or abnormal exit returns -1 with a fixed log, which every caller treats as
    // failure.
    if (!renderer.waitForFinished(240000) || renderer.exitStatus() != QProcess::NormalExit)
        return {-1, QStringLiteral("renderer did not finish")};
    return {renderer.exitCode(), QString::fromLocal8Bit(renderer.readAll())};
}

// Creates missing parent folders first. A failed open makes ASSERT_TRUE return from this helper
// only; the calling test goes on.
void writeSource(const QString& path, const QByteArray& svg) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(svg);
}

// The renderer's contract: the PNG has the declared pixel size whatever the viewBox, the same
// bytes on every run, and a source it would draw wrongly is refused rather than rendered.
TEST(ArtworkRendererTest, RendersTheDeclaredSizeAndRefusesWhatItCannotDraw) {
    // complaint is text the log must contain when size is absent; it is empty for sources that
    // must render.
    struct Case {
        const char* name;
        QByteArray svg;
        std::optional<QSize> size;  // absent: the renderer must refuse the source
        const char* complaint;
    };
    // Shared opening of each case's svg element; each case appends its own attributes and body.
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
    // Each case gets a fresh tree with src/case/<name>.svg. The renderer is asked for only the
    // case folder and writes out/case/<name>.png.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        writeSource(dir.filePath(QStringLiteral("src/case/%1.svg").arg(c.name)), c.svg);
        const QString png = dir.filePath(QStringLiteral("out/case/%1.png").arg(c.name));
        const QStringList arguments{dir.filePath(QStringLiteral("src")), dir.filePath(QStringLiteral("out")),
                                    QStringLiteral("case")};
        const RenderRun first = runRenderer(arguments);
        // A refused source must exit nonzero, name the reason in the log and leave no PNG behind.
        if (!c.size) {
            EXPECT_NE(first.exitCode, 0);
            EXPECT_TRUE(first.log.contains(QString::fromUtf8(c.complaint))) << first.log.toStdString();
            EXPECT_FALSE(QFile::exists(png));
            continue;
        }
        ASSERT_EQ(first.exitCode, 0) << first.log.toStdString();
        const QImage image(png);
        EXPECT_EQ(image.size(), *c.size);
        // The bottom-right pixel lies outside every shape drawn here. For example, the stretched
        // rect covers only the left half, so this pixel shows whether the background is left
        // transparent.
        EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0) << "background not transparent";
        QFile firstBytes(png);
        ASSERT_TRUE(firstBytes.open(QIODevice::ReadOnly));
        const QByteArray bytes = firstBytes.readAll();
        firstBytes.close();
        // A second run over the same tree overwrites the PNG, and byte equality shows the output
        // doesn't vary between runs.
        ASSERT_EQ(runRenderer(arguments).exitCode, 0);
        QFile secondBytes(png);
        ASSERT_TRUE(secondBytes.open(QIODevice::ReadOnly));
        EXPECT_EQ(secondBytes.readAll(), bytes) << "two runs wrote different files";
    }
}

// Naming a folder that the source root lacks must fail and must name that folder in the log.
TEST(ArtworkRendererTest, ANamedFolderThatDoesNotExistFailsTheRun) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const RenderRun run = runRenderer({dir.path(), dir.filePath(QStringLiteral("out")), QStringLiteral("nope")});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.log.contains(QStringLiteral("nope"))) << run.log.toStdString();
}

// Pixels whose colour differs by more than a rounding step in any channel.
qsizetype differingPixels(const QImage& a, const QImage& b) {
    // Both images are converted to one 32-bit format so channels compare alike however each file
    // was stored. The loop assumes equal sizes, which the caller checks first.
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    qsizetype count = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            const int diff = std::max({std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                                       std::abs(qBlue(p[x]) - qBlue(q[x])), std::abs(qAlpha(p[x]) - qAlpha(q[x]))});
            // Tolerance is 8 out of 255 in any channel. For example, red 100 against 109 counts as
            // differing, but 100 against 108 does not.
            if (diff > 8) ++count;
        }
    }
    return count;
}

// The PNGs are committed beside their sources; an edited SVG whose PNG was not rendered again
// would ship a picture nobody can reproduce.
TEST(ArtworkTest, CommittedPicturesAreWhatTheirSourcesRenderTo) {
    QTemporaryDir output;
    ASSERT_TRUE(output.isValid());
    // With no folder named, the whole assets/src tree is rendered into the temporary output.
    const RenderRun run = runRenderer({sourceRoot.filePath(QStringLiteral("assets/src")), output.path()});
    const QString& log = run.log;
    ASSERT_EQ(run.exitCode, 0) << log.toStdString();

    int compared = 0;
    QDirIterator it(output.path(), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rendered = it.next();
        // The output mirrors the source tree, so a rendered a/b.png is compared with
        // assets/images/a/b.png.
        const QString relative = QDir(output.path()).relativeFilePath(rendered);
        SCOPED_TRACE(relative.toStdString());
        const QImage fresh(rendered);
        const QImage committed(shippedFile(QStringLiteral("assets/images/") + relative));
        ++compared;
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
    // Stops an empty render from passing because the loop had nothing to check.
    EXPECT_GT(compared, 0) << log.toStdString();
}

}  // namespace
}  // namespace corvane
