/*
 * Builds the root widget that applies the theme, installs a language and then builds the home
 * screen under it. The constructor and setLanguage both run installLanguage before buildHome, so
 * the home builder always reads the current texts, default locale and Qt translations. Qt's
 * translator is tracked by one static pointer shared by every root, so installing a language first
 * removes whichever translator an earlier call installed.
 */
#include "app/frame/localized_app.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QVBoxLayout>

#include "app/frame/theme.h"

namespace corvane {
namespace {

// Qt's own texts (dialog buttons, context menus, colour and file dialogs) in the language of
// our texts. English needs none: Qt's source texts are English.
void installToolkitTranslations(const QString& languageCode) {
    // Static so a later call can remove and free the translator an earlier call installed; this
    // function never leaves more than one of its translators installed.
    static QTranslator* installed = nullptr;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    if (languageCode == QLatin1String("en")) return;
    auto* translator = new QTranslator;
    if (translator->load(QStringLiteral("qtbase_") + languageCode,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        installed = translator;
    } else {
        // A machine without Qt's translations still shows all of our own texts correctly.
        delete translator;
    }
}

}  // namespace

LocalizedApp::LocalizedApp(QString languageCode, HomeBuilder homeBuilder, QWidget* parent)
    : QWidget(parent), m_languageCode(std::move(languageCode)), m_buildHome(std::move(homeBuilder)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Skipped when the application object is not a QApplication, so no theme is applied then.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) Theme::apply(*app);
    installLanguage();
    buildHome();
}

const AppLocalizations& LocalizedApp::texts() const { return lookupAppLocalizations(m_languageCode.toStdString()); }

void LocalizedApp::setLanguage(const QString& languageCode) {
    m_languageCode = languageCode;
    installLanguage();
    buildHome();
}

void LocalizedApp::installLanguage() {
    const AppLocalizations& localizations = texts();
    AppLocalizations::setCurrent(localizations);
    QLocale::setDefault(localizations.isEnglish() ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                  : QLocale(QLocale::Turkish, QLocale::Turkey));
    installToolkitTranslations(localizations.localeName);
}

void LocalizedApp::buildHome() {
    // Deleting the old home also takes it out of the layout; a builder returning null leaves the
    // root empty.
    delete m_home;
    m_home = m_buildHome(this);
    if (m_home) layout()->addWidget(m_home);
}

}  // namespace corvane
