#pragma once

#include <QColor>

namespace corvane::launcher_palette {

// The launcher's dark colours, by role.
inline constexpr QRgb windowBackground = 0xFF2E3349;
inline constexpr QRgb sidebarBackground = 0xFF181E36;
// Panels, the selected tile and the selected language button.
inline constexpr QRgb panel = 0xFF252A40;
// Links, the sidebar heading, the language labels.
inline constexpr QRgb accent = 0xFF007EF9;
// Headings, hints, status texts.
inline constexpr QRgb mutedText = 0xFF9EA1B0;
// Titles and the simulation header.
inline constexpr QRgb lightText = 0xFFF0F0F5;
inline constexpr QRgb connectionOk = 0xFF2ECC40;
inline constexpr QRgb connectionError = 0xFFFF4136;

}  // namespace corvane::launcher_palette
