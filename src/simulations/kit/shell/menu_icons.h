#pragma once

#include <QPixmap>
#include <QString>

namespace corvane {

// The menu bar's pictures, "assets/images/common/<name>.png", shown 16 by 16.
struct MenuIcons {
    QPixmap manualControl;  // cntrl2
    QPixmap restart;        // rstrt2
    QPixmap stop;           // stp2
    QPixmap play;           // ply2
    QPixmap onTop;          // ontop
    QPixmap warning;        // wrng2

    // Reads all six from below `root`; throws AssetException naming the first file that is
    // missing or cannot be decoded.
    static MenuIcons load(const QString& root);
};

}  // namespace corvane
