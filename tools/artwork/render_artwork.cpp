// corvane-artwork <src-root> <out-root> [folder...]
//
// Renders every SVG source under the given folders of <src-root> (all folders when none is
// named) to a PNG of exactly the SVG's width × height attributes under <out-root>, keeping the
// relative path: assets/src/garage/garajKapi.svg → assets/images/garage/garajKapi.png.
//
// The output must be the same on every run and every machine, because the PNGs are committed
// beside their sources and the scenes cut fixed pixel rectangles out of them: see
// renderArtwork for how a picture is drawn and which sources are refused.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QSize>
#include <QStringList>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "artwork/artwork_renderer.h"

namespace {

using corvane::artwork::ArtworkError;
using corvane::artwork::renderArtwork;

struct Job {
    QString name;        // relative to the source root, e.g. "garage/garajKapi.svg"
    QString sourcePath;
    QString outputPath;
    QImage image;
    QSize size;
    QString error;       // empty while the job is on track
    qint64 bytes = 0;
};

void printError(const QString& message) {
    std::fprintf(stderr, "corvane-artwork: %s\n", qPrintable(message));
}

// Written to a temporary file and renamed, so a failed run never leaves half a picture.
void writePng(Job& job) {
    if (!QDir().mkpath(QFileInfo(job.outputPath).absolutePath())) {
        job.error = QStringLiteral("cannot create the folder of %1").arg(job.outputPath);
        return;
    }
    QSaveFile file(job.outputPath);
    if (!file.open(QIODevice::WriteOnly)) {
        job.error = file.errorString();
        return;
    }
    QImageWriter writer(&file, "png");
    // Lowest quality setting = strongest zlib compression; PNG stays lossless either way.
    writer.setQuality(0);
    if (!writer.write(job.image)) {
        job.error = writer.errorString();
        file.cancelWriting();
        return;
    }
    if (!file.commit()) {
        job.error = file.errorString();
        return;
    }
    job.bytes = QFileInfo(job.outputPath).size();
}

void render(Job& job) {
    QFile source(job.sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        job.error = source.errorString();
        return;
    }
    try {
        job.image = renderArtwork(source.readAll());
        job.size = job.image.size();
    } catch (const ArtworkError& error) {
        job.error = QString::fromStdString(error.what());
    }
}

// Every .svg below the folder, as paths relative to the source root, sorted.
QStringList sourcesUnder(const QDir& root, const QString& folder) {
    QStringList names;
    QDirIterator it(root.filePath(folder), {QStringLiteral("*.svg")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) names << root.relativeFilePath(it.next());
    names.sort();
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    // Rendering needs a GUI application, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: corvane-artwork <src-root> <out-root> [folder...]\n");
        return 2;
    }
    const QDir sourceRoot{QFileInfo(args[0]).absoluteFilePath()};
    const QDir outputRoot{QFileInfo(args[1]).absoluteFilePath()};
    if (!sourceRoot.exists()) {
        printError(QStringLiteral("no source folder %1").arg(sourceRoot.path()));
        return 2;
    }
    QStringList folders = args.mid(2);
    if (folders.isEmpty()) folders = sourceRoot.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);

    bool ok = true;
    std::vector<Job> jobs;
    for (const QString& folder : folders) {
        if (!QFileInfo(sourceRoot.filePath(folder)).isDir()) {
            printError(QStringLiteral("no source folder %1").arg(sourceRoot.filePath(folder)));
            ok = false;
            continue;
        }
        for (const QString& name : sourcesUnder(sourceRoot, folder))
            jobs.push_back({name, sourceRoot.filePath(name),
                            outputRoot.filePath(name.chopped(4) + QStringLiteral(".png")), {}, {}, {}, 0});
    }

    // Drawing is quick and collects Qt's warnings through one process-wide handler, so it runs
    // one file at a time; compressing the PNGs takes far longer and runs on every core. A
    // batch per core keeps only that many full-size pictures in memory.
    const auto batch = static_cast<std::size_t>(std::max(1, QThread::idealThreadCount()));
    for (std::size_t first = 0; first < jobs.size(); first += batch) {
        const auto begin = jobs.begin() + static_cast<std::ptrdiff_t>(first);
        const auto end = jobs.begin() + static_cast<std::ptrdiff_t>(std::min(jobs.size(), first + batch));
        std::for_each(begin, end, render);
        QtConcurrent::blockingMap(begin, end, [](Job& job) {
            if (job.error.isEmpty()) writePng(job);
            job.image = QImage();
        });
    }

    int rendered = 0;
    for (const Job& job : jobs) {
        if (!job.error.isEmpty()) {
            printError(QStringLiteral("%1: %2").arg(job.name, job.error));
            ok = false;
            continue;
        }
        ++rendered;
        std::printf("%s %dx%d %lld bytes\n", qPrintable(job.name), job.size.width(), job.size.height(),
                    static_cast<long long>(job.bytes));
    }
    std::printf("%d picture(s) rendered\n", rendered);
    return ok ? 0 : 1;
}
