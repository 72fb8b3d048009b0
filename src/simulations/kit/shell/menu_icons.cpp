/*
 * Loads the menu bar's six pictures from the common images folder below a root and turns each one
 * into a pixmap. Any picture that is missing or cannot be decoded aborts the whole load with an
 * AssetException.
 */
#include "simulations/kit/shell/menu_icons.h"

#include <QFileInfo>
#include <QImageReader>

#include "simulations/kit/scene/assets.h"

namespace corvane {
namespace {

QPixmap loadIcon(const QString& root, const QString& name) {
    const QString assetPath = QStringLiteral("assets/images/common/") + name + QStringLiteral(".png");
    const QString filePath = assetFilePath(assetPath, root);
    // Checking that the file exists first lets a missing file and an unreadable file be reported
    // with different reasons.
    if (!QFileInfo(filePath).isFile())
        throw AssetException(assetPath, filePath, AssetException::Reason::missing);
    QImageReader reader(filePath);
    const QImage image = reader.read();
    if (image.isNull()) throw AssetException(assetPath, filePath, AssetException::Reason::undecodable);
    return QPixmap::fromImage(image);
}

}  // namespace

MenuIcons MenuIcons::load(const QString& root) {
    // The braced initializers run in the order written, so the first failing name in this list is
    // the one reported.
    return MenuIcons{
        .manualControl = loadIcon(root, QStringLiteral("cntrl2")),
        .restart = loadIcon(root, QStringLiteral("rstrt2")),
        .stop = loadIcon(root, QStringLiteral("stp2")),
        .play = loadIcon(root, QStringLiteral("ply2")),
        .onTop = loadIcon(root, QStringLiteral("ontop")),
        .warning = loadIcon(root, QStringLiteral("wrng2")),
    };
}

}  // namespace corvane
