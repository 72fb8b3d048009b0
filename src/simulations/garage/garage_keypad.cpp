/*
 * Builds the twelve keypad keys as scene widgets, top row first and left to right. Each key's
 * rectangle comes from its row and column in logical units. Its factory makes a flat, lampless
 * MomentaryButton on the key's slot when the scene asks for the widget.
 */
#include "simulations/garage/garage_keypad.h"

#include <array>

#include "simulations/garage/garage_slots.h"
#include "simulations/kit/controls/momentary_button.h"

namespace corvane {
namespace {

struct Key {
    const char* label;
    garage::Slot slot;
};

// Row by row from the top, as on a telephone keypad.
constexpr std::array<std::array<Key, 3>, 4> keyRows{{
    {{{"7", garage::key7}, {"8", garage::key8}, {"9", garage::key9}}},
    {{{"4", garage::key4}, {"5", garage::key5}, {"6", garage::key6}}},
    {{{"1", garage::key1}, {"2", garage::key2}, {"3", garage::key3}}},
    {{{"X", garage::keyX}, {"0", garage::key0}, {"#", garage::keyHash}}},
}};

// Logical units.
constexpr double keyLeft = 91;
constexpr double keyTop = 367;
constexpr double columnPitch = 28;
constexpr double rowPitch = 27;
constexpr double keyWidth = 24;
constexpr double keyHeight = 23;
constexpr double keyFontSize = 12;

}  // namespace

std::vector<SceneWidget> garageKeypad() {
    std::vector<SceneWidget> keys;
    for (std::size_t row = 0; row < keyRows.size(); ++row) {
        for (std::size_t column = 0; column < keyRows[row].size(); ++column) {
            const Key key = keyRows[row][column];
            // Example: key "0" is in row 3, column 1, so its box starts at (91 + 28, 367 + 3 × 27)
            // = (119, 448) and is 24 × 23; pitch minus size leaves a 4-unit gap between keys.
            const QRectF rect(keyLeft + columnPitch * column, keyTop + rowPitch * row, keyWidth, keyHeight);
            // The key is captured by value, so each factory keeps its own label and slot.
            keys.push_back({rect, [key](QWidget* parent) -> QWidget* {
                                // Key labels are the keys' own symbols, the same in every language.
                                const QString label = QString::fromLatin1(key.label);
                                auto* button = new MomentaryButton(label, key.slot, std::nullopt,
                                                                   QSizeF(keyWidth, keyHeight), keyFontSize,
                                                                   MomentaryButtonStyle::flat, parent);
                                button->setObjectName(QStringLiteral("key-") + label);
                                return button;
                            }});
        }
    }
    return keys;
}

}  // namespace corvane
