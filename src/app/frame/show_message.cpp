/*
 * Shows a pop-up message dialog and lets a coroutine wait until it is over. showMessage builds the
 * dialog, centres it on the parent's window, opens it and awaits a local DialogOutcome's settled
 * signal. The dialog's finished handler records whether the action button accepted it and
 * schedules the dialog's deletion, while the dialog's destruction also settles the outcome. The
 * action callback runs only after that wait, once the dialog has finished or been destroyed.
 */
#include "app/frame/show_message.h"

#include <QCoro/QCoroSignal>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/frame/theme.h"
#include "core/l10n/app_localizations.h"

namespace corvane {
namespace {

constexpr int maximumTextWidth = 480;

// Tells the waiting caller that the dialog is over: closed by a button or a click beside it,
// or gone with its window. Lives apart from the dialog so it outlasts it.
class DialogOutcome : public QObject {
    Q_OBJECT

public:
    bool accepted = false;

Q_SIGNALS:
    void settled();
};

QDialog* buildDialog(QWidget* parent, const QString& message, const std::optional<QString>& actionLabel) {
    // A pop-up closes when the user clicks beside it, as a modal sheet over the window should.
    auto* dialog = new QDialog(parent, Qt::Popup | Qt::FramelessWindowHint);
    dialog->setObjectName(QStringLiteral("message-dialog"));
    dialog->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(20);

    auto* text = new QLabel(message, dialog);
    text->setObjectName(QStringLiteral("message-text"));
    text->setWordWrap(true);
    text->setMaximumWidth(maximumTextWidth);
    layout->addWidget(text);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    if (actionLabel) {
        auto* action = new QPushButton(*actionLabel, dialog);
        action->setObjectName(QStringLiteral("message-action"));
        action->setStyleSheet(Theme::filledButtonStyleSheet());
        QObject::connect(action, &QPushButton::clicked, dialog, &QDialog::accept);
        buttons->addWidget(action);
    }
    auto* close = new QPushButton(AppLocalizations::current().close, dialog);
    close->setObjectName(QStringLiteral("message-close"));
    close->setFlat(true);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    return dialog;
}

}  // namespace

QCoro::Task<> showMessage(QWidget* parent, QString message, std::optional<QString> actionLabel,
                          std::function<void()> onAction) {
    QPointer<QDialog> dialog = buildDialog(parent, message, actionLabel);
    DialogOutcome outcome;
    QObject::connect(dialog, &QDialog::finished, &outcome, [dialog, &outcome](int result) {
        // Only the action button accepts, so any other ending leaves accepted false and the action
        // unrun.
        outcome.accepted = result == QDialog::Accepted;
        dialog->deleteLater();
        Q_EMIT outcome.settled();
    });
    // Covers the dialog going with its parent window before it finishes, which would otherwise
    // leave the caller waiting forever.
    QObject::connect(dialog, &QObject::destroyed, &outcome, &DialogOutcome::settled);
    dialog->adjustSize();
    if (parent) {
        const QRect frame = parent->window()->geometry();
        // Example: an 800 by 600 frame at (100, 50) has QRect centre (499, 349); a 300 by 120
        // dialog then moves to (349, 289).
        dialog->move(frame.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    }
    // open() returns at once, so the wait below is what makes the task complete only when the
    // dialog is over.
    dialog->open();
    co_await qCoro(&outcome, &DialogOutcome::settled);
    if (outcome.accepted && onAction) onAction();
}

}  // namespace corvane

#include "show_message.moc"
