#include "artwork/artwork_renderer.h"

#include <QPainter>
#include <QSize>
#include <QStringList>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace corvane::artwork {
namespace {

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

// A plain integer length, optionally with "px": the picture's exact pixel count.
std::optional<int> pixelLength(QStringView text) {
    QStringView digits = text.trimmed();
    if (digits.endsWith(u"px")) digits.chop(2);
    bool ok = false;
    const int value = digits.toInt(&ok);
    if (!ok || value <= 0) return std::nullopt;
    return value;
}

// What the root element says about the output picture.
struct Declared {
    QSize size;
    // False when the root says data-edge-colours="none": the picture is read as data (the
    // track lines, whose every non-line pixel must stay exactly black and transparent).
    bool edgeColours = true;
};

// Checks every element and returns the root element's width and height attributes (the
// viewBox alone does not fix a pixel size) and its edge-colour choice.
Declared declaredPicture(const QByteArray& svg) {
    QXmlStreamReader reader(svg);
    std::optional<QSize> size;
    bool edgeColours = true;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        if (reader.namespaceUri() != u"http://www.w3.org/2000/svg") {
            // Editor bookkeeping in its own namespace (e.g. Inkscape's) does not draw.
            reader.skipCurrentElement();
            continue;
        }
        if (const auto feature = unsupportedFeature(reader))
            throw ArtworkError(QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(*feature));
        if (size) continue;
        if (reader.name() != u"svg")
            throw ArtworkError(QStringLiteral("root element is <%1>, not <svg>").arg(reader.name()));
        const auto attributes = reader.attributes();
        const auto width = pixelLength(attributes.value(QLatin1StringView("width")));
        const auto height = pixelLength(attributes.value(QLatin1StringView("height")));
        if (!width || !height)
            throw ArtworkError(QStringLiteral("the <svg> element needs whole-pixel width and height attributes"));
        size = QSize(*width, *height);
        edgeColours = attributes.value(QLatin1StringView("data-edge-colours")) != u"none";
    }
    if (reader.hasError())
        throw ArtworkError(QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString()));
    if (!size) throw ArtworkError(QStringLiteral("no <svg> element"));
    return {*size, edgeColours};
}

// Warnings that Qt SVG prints while parsing or drawing. An unsupported construct is only a
// warning to Qt, but it means the picture is not what the source says.
QStringList* collectedWarnings = nullptr;
QtMessageHandler previousHandler = nullptr;

void collectSvgWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool fromSvg = context.category && QByteArray(context.category).startsWith("qt.svg");
    if (fromSvg && collectedWarnings && type != QtDebugMsg && type != QtInfoMsg) {
        collectedWarnings->append(message);
        return;
    }
    if (previousHandler) previousHandler(type, context, message);
}

class WarningCollector {
public:
    WarningCollector() {
        collectedWarnings = &m_warnings;
        previousHandler = qInstallMessageHandler(collectSvgWarnings);
    }
    ~WarningCollector() {
        qInstallMessageHandler(previousHandler);
        collectedWarnings = nullptr;
    }
    WarningCollector(const WarningCollector&) = delete;
    WarningCollector& operator=(const WarningCollector&) = delete;

    const QStringList& warnings() const { return m_warnings; }

private:
    QStringList m_warnings;
};

// Straight-alpha scaling, as Qt's PNG reader does when asked for a smaller size, mixes the
// colour of fully transparent pixels into the edges next to them; left black, they draw a
// dark seam round every cut-out layer. So the transparent pixels near an edge take the colour
// of their visible neighbours (still fully transparent), reaching further than any decoder's
// or painter's filter does.
constexpr int bleedReach = 8;

QImage bleedEdgeColours(QImage image) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    auto pixels = reinterpret_cast<QRgb*>(image.bits());  // rows are packed: 4 bytes a pixel
    // Whether a pixel's colour counts: visible, or coloured by an earlier pass.
    std::vector<char> coloured(std::size_t(width) * height);
    for (std::size_t i = 0; i < coloured.size(); ++i) coloured[i] = qAlpha(pixels[i]) > 0;

    const auto forNeighbours = [&](std::size_t index, auto&& visit) {
        const int x = int(index % width), y = int(index / width);
        for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny)
            for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx)
                if (nx != x || ny != y) visit(std::size_t(ny) * width + nx);
    };
    // Each pass colours the transparent pixels touching coloured ones, one pixel further out.
    std::vector<std::size_t> frontier;
    for (std::size_t i = 0; i < coloured.size(); ++i) {
        if (coloured[i]) continue;
        bool touches = false;
        forNeighbours(i, [&](std::size_t n) { touches = touches || coloured[n]; });
        if (touches) frontier.push_back(i);
    }
    for (int pass = 0; pass < bleedReach && !frontier.empty(); ++pass) {
        std::vector<QRgb> colours(frontier.size());
        for (std::size_t k = 0; k < frontier.size(); ++k) {
            int red = 0, green = 0, blue = 0, count = 0;
            forNeighbours(frontier[k], [&](std::size_t n) {
                if (!coloured[n]) return;
                red += qRed(pixels[n]), green += qGreen(pixels[n]), blue += qBlue(pixels[n]), ++count;
            });
            colours[k] = qRgba(red / count, green / count, blue / count, 0);
        }
        for (std::size_t k = 0; k < frontier.size(); ++k) {
            pixels[frontier[k]] = colours[k];
            coloured[frontier[k]] = 1;
        }
        std::vector<std::size_t> next;
        for (std::size_t index : frontier) {
            forNeighbours(index, [&](std::size_t n) {
                if (coloured[n]) return;
                coloured[n] = 2;  // queued; not yet a colour source
                next.push_back(n);
            });
        }
        for (std::size_t n : next) coloured[n] = 0;
        frontier = std::move(next);
    }
    return image;
}

}  // namespace

QImage renderArtwork(const QByteArray& svg) {
    const Declared declared = declaredPicture(svg);
    const QSize size = declared.size;
    WarningCollector collector;
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) throw ArtworkError(QStringLiteral("not a valid SVG document"));

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    if (!collector.warnings().isEmpty()) throw ArtworkError(collector.warnings().join(QStringLiteral("; ")));
    if (!declared.edgeColours) return image.convertToFormat(QImage::Format_ARGB32);
    return bleedEdgeColours(image);
}

}  // namespace corvane::artwork
