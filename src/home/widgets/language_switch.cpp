/*
 * Builds a fixed row of two language buttons, English and then Turkish. The button for the
 * language passed in is disabled and styled as selected. Pressing the other one calls setLanguage
 * with its code.
 */
#include "home/widgets/language_switch.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "home/widgets/launcher_palette.h"

namespace corvane {
namespace {

// The current button gets white text on the panel colour, and the others get accent text on a
// transparent background. The hover rule matches only enabled buttons, so the current one never
// lightens.
QString buttonStyle(bool current) {
    const QString colour = current ? QStringLiteral("#ffffff")
                                   : QColor::fromRgba(launcher_palette::accent).name();
    const QString background = current ? QColor::fromRgba(launcher_palette::panel).name() : QStringLiteral("transparent");
    return QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 4px;"
                          " font-weight: bold; padding: 4px 10px; }"
                          "QPushButton:hover:enabled { background: rgba(255, 255, 255, 24); }")
        .arg(colour, background);
}

}  // namespace

LanguageSwitch::LanguageSwitch(const QString& language, std::function<void(QString code)> setLanguage, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    const std::pair<const char*, const char*> buttons[] = {{"en", "En"}, {"tr", "Tr"}};
    for (const auto& [code, label] : buttons) {
        const QString languageCode = QString::fromLatin1(code);
        const bool current = languageCode == language;
        auto* button = new QPushButton(QString::fromLatin1(label), this);
        // Names such as "lang-en" let each button be found by its language code.
        button->setObjectName(QStringLiteral("lang-") + languageCode);
        button->setEnabled(!current);
        button->setCursor(current ? Qt::ArrowCursor : Qt::PointingHandCursor);
        button->setStyleSheet(buttonStyle(current));
        // The lambda captures the callback and the code by value, so it does not depend on the
        // loop's variables.
        connect(button, &QPushButton::clicked, this, [setLanguage, languageCode] { setLanguage(languageCode); });
        row->addWidget(button);
    }
}

}  // namespace corvane
