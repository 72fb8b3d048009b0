#pragma once

#include <QColor>
#include <QPixmap>

namespace corvane {

// The small line icons of the launcher's workspace panel, drawn here in any colour so they
// stay sharp at every size and need no picture files.
enum class LauncherIcon { hourglass, checkCircle, warning, refresh, folder, code };

// The icon on a transparent square of `size` logical pixels, for the given device pixel ratio.
QPixmap launcherIcon(LauncherIcon icon, QColor color, int size, qreal devicePixelRatio = 2.0);

}  // namespace corvane
