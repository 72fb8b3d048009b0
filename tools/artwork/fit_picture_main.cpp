// corvane-fit-picture <picture> <out.png> <width> <height>
//
// Writes the picture scaled down to fit inside width × height with its proportions kept (see
// fitPicture). Used for the service host's showcase pictures, which are screenshots of the
// running simulation windows: tools/artwork/showcase.sh names them.

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QSize>
#include <QStringList>

#include <cstdio>

#include "artwork/fit_picture.h"

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "corvane-fit-picture: %s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    bool widthOk = false, heightOk = false;
    const QSize box(args.value(2).toInt(&widthOk), args.value(3).toInt(&heightOk));
    if (args.size() != 4 || !widthOk || !heightOk || box.isEmpty()) {
        std::fprintf(stderr, "usage: corvane-fit-picture <picture> <out.png> <width> <height>\n");
        return 2;
    }
    QImageReader reader(args[0]);
    const QImage picture = reader.read();
    if (picture.isNull()) return fail(QStringLiteral("%1: %2").arg(args[0], reader.errorString()));
    const QImage fitted = corvane::artwork::fitPicture(picture, box);

    // Written to a temporary file and renamed, so a failed run never leaves half a picture.
    QSaveFile file(args[1]);
    if (!file.open(QIODevice::WriteOnly)) return fail(QStringLiteral("%1: %2").arg(args[1], file.errorString()));
    QImageWriter writer(&file, "png");
    writer.setQuality(0);  // strongest zlib compression; PNG stays lossless
    if (!writer.write(fitted)) {
        file.cancelWriting();
        return fail(QStringLiteral("%1: %2").arg(args[1], writer.errorString()));
    }
    if (!file.commit()) return fail(QStringLiteral("%1: %2").arg(args[1], file.errorString()));
    std::printf("%s %dx%d\n", qPrintable(args[1]), fitted.width(), fitted.height());
    return 0;
}
