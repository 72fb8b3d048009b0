#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QApplication;

namespace corvane {

// The program's look: Fusion with a light palette derived from one seed colour, and compact
// spacing. Colours are tones of the seed's hue, from dark (0) to white (100), in the
// manner of a tonal palette: accents at full colour, surfaces and text nearly grey.
struct Theme {
    static constexpr QRgb seed = 0xFF007EF9;

    // Filled buttons, the selection, links.
    static QColor primary();
    static QColor onPrimary();
    static QColor primaryContainer();
    // The window's background and its text.
    static QColor surface();
    static QColor onSurface();
    // A low-emphasis surface just off the background (the simulation's control panel).
    static QColor surfaceContainerLow();
    static QColor surfaceContainer();
    static QColor outline();
    // Failure texts: a red that reads well on the light surfaces.
    static QColor error();

    static QPalette lightPalette();
    // The style sheet of a filled (primary) push button.
    static QString filledButtonStyleSheet();

    // Fusion, the palette and the compact style; safe to call more than once.
    static void apply(QApplication& app);
};

}  // namespace corvane
