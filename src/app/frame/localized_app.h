#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "core/l10n/app_localizations.h"

namespace corvane {

// The root of the screen tree in both modes. It installs the language (our own texts, the
// locale, and Qt's translations of its built-in controls) and the theme, then builds the home
// screen under it, so every screen built inside reads the texts of this root.
class LocalizedApp : public QWidget {
    Q_OBJECT

public:
    // Builds the home screen once the language is installed; the root owns it.
    using HomeBuilder = std::function<QWidget*(QWidget* parent)>;

    // `languageCode` is "tr" or "en".
    LocalizedApp(QString languageCode, HomeBuilder homeBuilder, QWidget* parent = nullptr);

    const QString& languageCode() const { return m_languageCode; }
    const AppLocalizations& texts() const;
    QWidget* home() const { return m_home; }

    // Installs another language and rebuilds the home screen, so all texts change at once.
    void setLanguage(const QString& languageCode);

    // In the order the root offers them.
    static QStringList supportedLocales() { return {QStringLiteral("en"), QStringLiteral("tr")}; }

private:
    void installLanguage();
    void buildHome();

    QString m_languageCode;
    HomeBuilder m_buildHome;
    QWidget* m_home = nullptr;
};

}  // namespace corvane
