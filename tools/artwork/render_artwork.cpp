// corvane-artwork <src-root> <out-root> [folder...]
//
// Renders every SVG source under the given folders of <src-root> (all folders when none is
// named) to a PNG of exactly the SVG's width × height attributes under <out-root>, keeping the
// relative path: assets/src/garage/garajKapi.svg → assets/images/garage/garajKapi.png.
//
// The output must be the same on every run and every machine, because the PNGs are committed
// beside their sources and the scenes cut fixed pixel rectangles out of them. Hence: sources
// are visited in sorted order, the canvas is a transparent premultiplied ARGB image of the
// declared size (never the viewBox's, never a rounded default size), and any SVG feature the
// renderer does not support fails the run instead of being silently dropped.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSize>
#include <QStringList>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <cstdio>
#include <optional>
#include <string>

namespace {

// Warnings that Qt SVG prints while parsing or rendering the current file. An unsupported
// element or attribute is only a warning to Qt, but it means the picture is not what the
// source says, so the renderer treats it as an error.
QStringList svgWarnings;
QtMessageHandler previousHandler = nullptr;

void collectSvgWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool fromSvg = context.category && QByteArray(context.category).startsWith("qt.svg");
    if (fromSvg && type != QtDebugMsg && type != QtInfoMsg) {
        svgWarnings << message;
        return;
    }
    if (previousHandler) previousHandler(type, context, message);
}

void printError(const QString& message) {
    std::fprintf(stderr, "corvane-artwork: %s\n", qPrintable(message));
}

// A plain integer length, optionally with "px": the picture's exact pixel count.
std::optional<int> pixelLength(QStringView text) {
    QStringView digits = text.trimmed();
    if (digits.endsWith(u"px")) digits.chop(2);
    bool ok = false;
    const int value = digits.toInt(&ok);
    if (!ok || value <= 0) return std::nullopt;
    return value;
}

// Qt SVG draws the SVG Tiny profile and skips the rest without a word: a source using a
// clip path, mask or filter would look right in an editor and wrong in the game. Text is left
// out too: its fonts differ between machines, and the pictures must not.
const QStringList supportedElements = {
    "svg", "g", "defs", "use", "title", "desc", "metadata", "path", "rect", "circle", "ellipse",
    "line", "polyline", "polygon", "linearGradient", "radialGradient", "stop", "solidColor"};
const QStringList unsupportedAttributes = {"clip-path", "mask", "filter"};

std::optional<QString> unsupportedFeature(const QXmlStreamReader& reader) {
    if (!supportedElements.contains(reader.name().toString()))
        return QStringLiteral("unsupported element <%1>").arg(reader.name());
    for (const auto& attribute : reader.attributes()) {
        if (unsupportedAttributes.contains(attribute.name().toString()))
            return QStringLiteral("unsupported attribute %1 on <%2>").arg(attribute.name(), reader.name());
    }
    return std::nullopt;
}

// Checks every element and returns the root element's width and height attributes; the
// viewBox alone does not fix a pixel size.
std::optional<QSize> declaredSize(const QByteArray& svg, QString& error) {
    QXmlStreamReader reader(svg);
    std::optional<QSize> size;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        if (reader.namespaceUri() != u"http://www.w3.org/2000/svg") {
            // Editor bookkeeping in its own namespace (e.g. Inkscape's) does not draw.
            reader.skipCurrentElement();
            continue;
        }
        if (const auto feature = unsupportedFeature(reader)) {
            error = QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(*feature);
            return std::nullopt;
        }
        if (size) continue;
        if (reader.name() != u"svg") {
            error = QStringLiteral("root element is <%1>, not <svg>").arg(reader.name());
            return std::nullopt;
        }
        const auto attributes = reader.attributes();
        const auto width = pixelLength(attributes.value(QLatin1StringView("width")));
        const auto height = pixelLength(attributes.value(QLatin1StringView("height")));
        if (!width || !height) {
            error = QStringLiteral("the <svg> element needs whole-pixel width and height attributes");
            return std::nullopt;
        }
        size = QSize(*width, *height);
    }
    if (reader.hasError()) {
        error = QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
        return std::nullopt;
    }
    if (!size) error = QStringLiteral("no <svg> element");
    return size;
}

bool writePng(const QImage& image, const QString& path, QString& error) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error = QStringLiteral("cannot create the folder of %1").arg(path);
        return false;
    }
    // Written to a temporary file and renamed, so a failed run never leaves half a picture.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    QImageWriter writer(&file, "png");
    // Lowest quality setting = strongest zlib compression; PNG stays lossless either way.
    writer.setQuality(0);
    if (!writer.write(image)) {
        error = writer.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

bool render(const QString& sourcePath, const QString& outputPath, const QString& name) {
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        printError(QStringLiteral("%1: %2").arg(name, source.errorString()));
        return false;
    }
    const QByteArray svg = source.readAll();

    QString error;
    const auto size = declaredSize(svg, error);
    if (!size) {
        printError(QStringLiteral("%1: %2").arg(name, error));
        return false;
    }

    svgWarnings.clear();
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        printError(QStringLiteral("%1: not a valid SVG document").arg(name));
        return false;
    }
    QImage image(*size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(*size)));
    }
    if (!svgWarnings.isEmpty()) {
        for (const QString& warning : svgWarnings) printError(QStringLiteral("%1: %2").arg(name, warning));
        return false;
    }

    if (!writePng(image, outputPath, error)) {
        printError(QStringLiteral("%1: %2").arg(name, error));
        return false;
    }
    std::printf("%s %dx%d %lld bytes\n", qPrintable(name), size->width(), size->height(),
                static_cast<long long>(QFileInfo(outputPath).size()));
    return true;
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
    // Rendering needs a GUI application for fonts, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    previousHandler = qInstallMessageHandler(collectSvgWarnings);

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
    if (folders.isEmpty()) {
        folders = sourceRoot.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    bool ok = true;
    int rendered = 0;
    for (const QString& folder : folders) {
        if (!QFileInfo(sourceRoot.filePath(folder)).isDir()) {
            printError(QStringLiteral("no source folder %1").arg(sourceRoot.filePath(folder)));
            ok = false;
            continue;
        }
        for (const QString& name : sourcesUnder(sourceRoot, folder)) {
            const QString output = outputRoot.filePath(name.chopped(4) + QStringLiteral(".png"));
            if (render(sourceRoot.filePath(name), output, name))
                ++rendered;
            else
                ok = false;
        }
    }
    std::printf("%d picture(s) rendered\n", rendered);
    return ok ? 0 : 1;
}
