/*
 * Derives the application's light look from one seed colour. tone() keeps the seed's hue and sets
 * saturation and lightness, so each named role is a fixed pair of colourfulness and lightness.
 * lightPalette() and filledButtonStyleSheet() are built from those roles, and apply() installs a
 * Fusion-based compact style once and then the palette.
 */
#include "app/frame/theme.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

namespace corvane {
namespace {

// A tone of the seed's hue at the given colourfulness (0 grey .. 1 full).
QColor tone(double saturation, int lightness) {
    // Only the seed's hue is used; its own saturation and lightness are replaced. Example:
    // lightness 40 becomes 0.40 in HSL.
    const QColor seedColour = QColor::fromRgba(Theme::seed);
    return QColor::fromHslF(seedColour.hslHueF(), static_cast<float>(saturation),
                            static_cast<float>(lightness / 100.0));
}

// Saturation levels for tone(): full for the accent roles, near grey for surfaces and text,
// slightly more for outlines and borders.
constexpr double accent = 1.0;
constexpr double neutral = 0.08;
constexpr double neutralVariant = 0.16;

// Compact density: tighter layouts and buttons than Fusion's defaults, as the simulation
// windows pack a menu bar, a scene and a panel into a fixed size.
class CompactStyle : public QProxyStyle {
public:
    // Wraps Fusion, so every metric not listed below keeps Fusion's value.
    CompactStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
        case PM_LayoutLeftMargin:
        case PM_LayoutTopMargin:
        case PM_LayoutRightMargin:
        case PM_LayoutBottomMargin:
            return 6;
        case PM_LayoutHorizontalSpacing:
        case PM_LayoutVerticalSpacing:
            return 4;
        case PM_ButtonMargin:
            return 4;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

}  // namespace

QColor Theme::primary() { return tone(accent, 40); }
QColor Theme::onPrimary() { return tone(accent, 100); }
QColor Theme::primaryContainer() { return tone(accent, 90); }
QColor Theme::surface() { return tone(neutral, 98); }
QColor Theme::onSurface() { return tone(neutral, 10); }
QColor Theme::surfaceContainerLow() { return tone(neutral, 95); }
QColor Theme::surfaceContainer() { return tone(neutral, 92); }
QColor Theme::outline() { return tone(neutralVariant, 50); }
// The one colour not derived from the seed.
QColor Theme::error() { return QColor::fromRgb(0xBA, 0x1A, 0x1A); }

QPalette Theme::lightPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, surface());
    palette.setColor(QPalette::WindowText, onSurface());
    palette.setColor(QPalette::Base, tone(neutral, 100));
    palette.setColor(QPalette::AlternateBase, surfaceContainerLow());
    palette.setColor(QPalette::Text, onSurface());
    palette.setColor(QPalette::Button, surfaceContainer());
    palette.setColor(QPalette::ButtonText, onSurface());
    palette.setColor(QPalette::BrightText, tone(accent, 100));
    palette.setColor(QPalette::Highlight, primary());
    palette.setColor(QPalette::HighlightedText, onPrimary());
    palette.setColor(QPalette::Link, primary());
    palette.setColor(QPalette::LinkVisited, tone(accent, 30));
    palette.setColor(QPalette::ToolTipBase, tone(neutral, 20));
    palette.setColor(QPalette::ToolTipText, tone(neutral, 95));
    palette.setColor(QPalette::PlaceholderText, outline());
    palette.setColor(QPalette::Light, tone(neutral, 100));
    palette.setColor(QPalette::Midlight, tone(neutral, 90));
    palette.setColor(QPalette::Mid, tone(neutralVariant, 70));
    palette.setColor(QPalette::Dark, tone(neutralVariant, 50));
    palette.setColor(QPalette::Shadow, tone(neutral, 0));
    // One grey for every disabled text role, well lighter than normal text at lightness 10.
    const QColor disabledText = tone(neutral, 60);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    return palette;
}

QString Theme::filledButtonStyleSheet() {
    return QStringLiteral(
               "QPushButton { background: %1; color: %2; border: none; border-radius: 16px;"
               " padding: 0 20px; min-height: 32px; font-weight: 600; }"
               "QPushButton:hover { background: %3; }"
               "QPushButton:pressed { background: %4; }"
               "QPushButton:disabled { background: %5; color: %6; }"
               "QPushButton:focus { outline: none; }")
        .arg(primary().name(), onPrimary().name(), tone(accent, 45).name(), tone(accent, 35).name(),
             surfaceContainer().name(), outline().name());
}

void Theme::apply(QApplication& app) {
    // The type check keeps repeated calls from installing a fresh style each time; QApplication
    // takes ownership of the style it is given.
    if (!dynamic_cast<CompactStyle*>(app.style())) QApplication::setStyle(new CompactStyle);
    // Set on every call, so it replaces any application palette set in between.
    QApplication::setPalette(lightPalette());
}

}  // namespace corvane
