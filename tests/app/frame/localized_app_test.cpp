/*
 * Tests LocalizedApp, the root widget that builds its content through a factory in a chosen
 * language, with the message screen and the showMessage dialog built on it. messageRoot wraps a
 * MessageScreen in a LocalizedApp, and widgets are found by object name. The dialog tests queue
 * zero-delay timers before awaiting showMessage, so inspections and button presses run once the
 * dialog is up and waiting.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include "app/frame/localized_app.h"
#include "app/frame/message_screen.h"
#include "app/frame/show_message.h"
#include "app/frame/theme.h"
#include "core/l10n/app_localizations.h"
#include "support/run_task.h"

namespace corvane {
namespace {

// Returns an empty text when no close button exists, so a missing button fails the comparison
// instead of crashing.
QString closeButtonText(const QWidget& root) {
    const auto* button = root.findChild<QPushButton*>(QStringLiteral("message-close"));
    return button ? button->text() : QString();
}

LocalizedApp* messageRoot(const QString& language, const QString& message, std::function<void()> onClose = {}) {
    // The factory receives the parent to build under. message and onClose are captured by value so
    // every call of the factory gets them.
    return new LocalizedApp(language, [message, onClose](QWidget* parent) {
        return new MessageScreen(message, onClose, parent);
    });
}

TEST(Texts, LookupSelectsEnglishOnlyForEn) {
    // Addresses are compared: the lookup returns references to the static tables, and any code
    // other than en gives Turkish.
    EXPECT_EQ(&lookupAppLocalizations("en"), &AppLocalizations::english);
    EXPECT_EQ(&lookupAppLocalizations("tr"), &AppLocalizations::turkish);
    EXPECT_EQ(lookupAppLocalizations("tr").close, QStringLiteral("Kapat"));
    EXPECT_EQ(lookupAppLocalizations("en").close, QStringLiteral("Close"));
}

TEST(LocalizedAppTest, MessageScreenSpeaksTheRootsLanguage) {
    for (const auto& [language, close] : {std::pair{"en", "Close"}, std::pair{"tr", "Kapat"}}) {
        std::unique_ptr<LocalizedApp> root(messageRoot(QString::fromLatin1(language), QStringLiteral("x")));
        EXPECT_EQ(closeButtonText(*root), QString::fromUtf8(close)) << language;
        // Building the root also sets the process-wide current localizations.
        EXPECT_EQ(AppLocalizations::current().localeName, QString::fromLatin1(language));
    }
}

TEST(LocalizedAppTest, InstallsTheThemeAndQtsOwnTextsInTheSameLanguage) {
    std::unique_ptr<LocalizedApp> root(messageRoot(QStringLiteral("tr"), QStringLiteral("x")));
    // The application style is a proxy over Fusion, and the palette's highlight is the theme's
    // primary colour.
    const auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name().toLower(), QStringLiteral("fusion"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), Theme::primary());
    QDialogButtonBox turkishButtons(QDialogButtonBox::Cancel);
    // Qt's own button texts follow the language. The & mnemonic marker is removed before
    // comparing.
    EXPECT_EQ(turkishButtons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("İptal"));

    // Switching rebuilds the home screen: every text changes at once, Qt's too.
    root->setLanguage(QStringLiteral("en"));
    EXPECT_EQ(closeButtonText(*root), QStringLiteral("Close"));
    QDialogButtonBox englishButtons(QDialogButtonBox::Cancel);
    EXPECT_EQ(englishButtons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancel"));
    // The default QLocale follows the switch as well.
    EXPECT_EQ(QLocale().language(), QLocale::English);
}

TEST(LocalizedAppTest, MessageScreenCloseRunsTheCloseAction) {
    int closes = 0;
    std::unique_ptr<LocalizedApp> root(messageRoot(QStringLiteral("en"), QStringLiteral("x"), [&] { ++closes; }));
    root->resize(420, 220);
    root->show();
    // The click lands only on a shown window, hence the resize and show above.
    QTest::mouseClick(root->findChild<QPushButton*>(QStringLiteral("message-close")), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
}

TEST(LocalizedAppTest, ALongMessageWrapsInsideTheWindowAndStaysCentred) {
    const QString longMessage = QStringLiteral("A simulation file could not be loaded: ") +
                                QStringList(40, QStringLiteral("assets/images/garage")).join(QLatin1Char(' '));
    std::unique_ptr<LocalizedApp> root(messageRoot(QStringLiteral("en"), longMessage));
    root->resize(420, 220);
    root->show();
    // Layout is applied during event processing, so geometry is read only after it.
    QApplication::processEvents();
    const auto* text = root->findChild<QLabel*>(QStringLiteral("message-text"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->wordWrap());
    EXPECT_LE(text->geometry().right(), root->width());
    EXPECT_TRUE(text->alignment().testFlag(Qt::AlignHCenter));
    const auto* close = root->findChild<QPushButton*>(QStringLiteral("message-close"));
    // Within 1 pixel of the centre, to allow for rounding an odd leftover width.
    EXPECT_NEAR(close->geometry().center().x(), root->width() / 2, 1);
}

// Presses a button of the message dialog as soon as it shows.
void pressWhenShown(const QString& buttonName) {
    // A zero-delay timer fires on a later turn of the event loop, after showMessage has opened its
    // dialog and begun waiting. It clicks the named button on every visible message dialog.
    QTimer::singleShot(0, [buttonName] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() != QLatin1String("message-dialog") || !top->isVisible()) continue;
            QTest::mouseClick(top->findChild<QPushButton*>(buttonName), Qt::LeftButton);
        }
    });
}

// Button texts of every visible message dialog; an empty list means none is open.
QStringList dialogButtons() {
    QStringList texts;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() != QLatin1String("message-dialog") || !top->isVisible()) continue;
        for (auto* button : top->findChildren<QPushButton*>()) texts.append(button->text());
    }
    return texts;
}

TEST(ShowMessageTest, WithoutAnActionOffersOnlyClose) {
    std::unique_ptr<LocalizedApp> root(messageRoot(QStringLiteral("tr"), QStringLiteral("x")));
    root->show();
    QStringList seen;
    // Queued before the press, so the buttons are read while the dialog is still open.
    QTimer::singleShot(0, [&] { seen = dialogButtons(); });
    pressWhenShown(QStringLiteral("message-close"));
    testing::runTask(showMessage(root.get(), QStringLiteral("Klasör oluşturuldu.")));
    EXPECT_EQ(seen, QStringList{QStringLiteral("Kapat")});
}

TEST(ShowMessageTest, TheActionClosesFirstAndThenRuns) {
    std::unique_ptr<LocalizedApp> root(messageRoot(QStringLiteral("en"), QStringLiteral("x")));
    root->show();
    QStringList seen;
    // Starts true, so the test passes only if the action really ran and saw no dialog.
    bool dialogOpenDuringAction = true;
    QTimer::singleShot(0, [&] { seen = dialogButtons(); });
    pressWhenShown(QStringLiteral("message-action"));
    testing::runTask(showMessage(root.get(), QStringLiteral("Update available."), QStringLiteral("Update"),
                               [&] { dialogOpenDuringAction = !dialogButtons().isEmpty(); }));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Update"), QStringLiteral("Close")}));
    EXPECT_FALSE(dialogOpenDuringAction);
}

TEST(ShowMessageTest, CloseDoesNotRunTheActionAndAnActionWithoutHandlerOnlyCloses) {
    std::unique_ptr<LocalizedApp> root(messageRoot(QStringLiteral("en"), QStringLiteral("x")));
    root->show();
    bool ran = false;
    pressWhenShown(QStringLiteral("message-close"));
    testing::runTask(showMessage(root.get(), QStringLiteral("m"), QStringLiteral("Go"), [&] { ran = true; }));
    EXPECT_FALSE(ran);
    pressWhenShown(QStringLiteral("message-action"));
    // An action label with no handler must still close the dialog and complete.
    testing::runTask(showMessage(root.get(), QStringLiteral("m"), QStringLiteral("Go")));
    EXPECT_TRUE(dialogButtons().isEmpty());
}

TEST(ShowMessageTest, CompletesWhenItsWindowGoesFirst) {
    auto* root = messageRoot(QStringLiteral("en"), QStringLiteral("x"));
    root->show();
    // The root is deleted while the dialog waits. showMessage must still complete and leave no
    // dialog open.
    QTimer::singleShot(0, [root] { delete root; });
    testing::runTask(showMessage(root, QStringLiteral("m")));
    EXPECT_TRUE(dialogButtons().isEmpty());
}

}  // namespace
}  // namespace corvane
