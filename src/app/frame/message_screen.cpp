/*
 * Lays out a full-window message: stretches above and below keep the wrapped text and the close
 * button centred vertically, with 24 pixels of margin and of gap between them.
 */
#include "app/frame/message_screen.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/frame/theme.h"
#include "core/l10n/app_localizations.h"

namespace corvane {
namespace {

constexpr int messageSpace = 24;

}  // namespace

MessageScreen::MessageScreen(QString message, std::function<void()> closeAction, QWidget* parent)
    : QWidget(parent), m_message(std::move(message)), m_closeAction(std::move(closeAction)) {
    setObjectName(QStringLiteral("message-screen"));
    // 24 of space around the message: to the window's edges and down to the button.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(messageSpace, messageSpace, messageSpace, messageSpace);
    layout->setSpacing(0);
    layout->addStretch();

    auto* text = new QLabel(m_message, this);
    text->setObjectName(QStringLiteral("message-text"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    // Lets the user select and copy the message with the mouse.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);
    layout->addSpacing(messageSpace);

    // The label is read from the texts current at construction; a later language change does not
    // relabel this button.
    auto* close = new QPushButton(AppLocalizations::current().close, this);
    close->setObjectName(QStringLiteral("message-close"));
    close->setStyleSheet(Theme::filledButtonStyleSheet());
    close->setDefault(true);
    close->setCursor(Qt::PointingHandCursor);
    // With an empty close action the button does nothing.
    connect(close, &QPushButton::clicked, this, [this] {
        if (m_closeAction) m_closeAction();
    });
    layout->addWidget(close, 0, Qt::AlignHCenter);
    layout->addStretch();
}

}  // namespace corvane
