/*
 * Holds the update dialog, the status bar's update part and a transient notice, all driven by one
 * UpdateController. Each widget rebuilds its visible state in refresh() from the controller's
 * info, phase, progress, failure and busy flag whenever the controller signals changed.
 * UpdateStatus opens the dialog through the static UpdateDialog::show, either from the red marker
 * or after a check that found a newer version. show reuses a dialog already visible on the same
 * window and finishes once the dialog closes. Check results that need no dialog appear as a notice
 * that deletes itself after three seconds.
 */
#include "home/widgets/update_dialog.h"

#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

#include "app/frame/theme.h"
#include "core/l10n/app_localizations.h"
#include "home/widgets/common.h"
#include "home/widgets/launcher_palette.h"

namespace corvane {
namespace {

constexpr int dialogWidth = 420;
constexpr int noticeMilliseconds = 3000;
// Every dialog gets this object name, and show() finds an open one by it.
const QString dialogName = QStringLiteral("update-dialog");

// A label that runs an action when clicked, for the red marker.
class ClickableLabel : public QLabel {
public:
    ClickableLabel(const QString& text, std::function<void()> action, QWidget* parent)
        : QLabel(text, parent), m_action(std::move(action)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Runs only when the left button is released over the label, so pressing and then dragging
        // off the label cancels.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_action();
    }

private:
    std::function<void()> m_action;
};

// The "system update" picture: a circular arrow around a downward arrow, in `color`.
QIcon systemUpdateIcon(QColor color, int size, qreal ratio) {
    // Drawn at size × ratio device pixels and tagged with the ratio, so a 14-pixel icon at ratio 2
    // is a 28-pixel bitmap.
    QPixmap pixmap(qRound(size * ratio), qRound(size * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPen pen(color, s / 9.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    const QRectF ring(s * 0.12, s * 0.12, s * 0.76, s * 0.76);
    // Qt angles are in sixteenths of a degree, counter-clockwise from three o'clock. The arc
    // starts at 60° and runs 300° round to 0°, leaving a 60° gap at the top right.
    painter.drawArc(ring, 60 * 16, 300 * 16);
    // The ring's arrow head, at its open end (top right).
    const QPointF tip(ring.center().x() + ring.width() / 2 * std::cos(std::numbers::pi / 3),
                      ring.center().y() - ring.height() / 2 * std::sin(std::numbers::pi / 3));
    // The tip is the ring's point at 60°, with the sine subtracted because screen y grows
    // downwards. The two strokes from it form the head.
    painter.drawLine(tip, tip + QPointF(-s * 0.05, -s * 0.2));
    painter.drawLine(tip, tip + QPointF(-s * 0.22, s * 0.02));
    // The download arrow in the middle.
    painter.drawLine(QPointF(s / 2, s * 0.3), QPointF(s / 2, s * 0.66));
    // Two strokes go from the shaft's foot at 0.66 of the size back up to 0.52, one on each side,
    // and make the arrow head.
    painter.drawLine(QPointF(s / 2, s * 0.66), QPointF(s * 0.36, s * 0.52));
    painter.drawLine(QPointF(s / 2, s * 0.66), QPointF(s * 0.64, s * 0.52));
    painter.end();
    return QIcon(pixmap);
}

QString availableText(const UpdateController& update, const AppLocalizations& texts) {
    // Reads info() without a check, so it is called only while a newer version is known, as
    // refresh ensures.
    return texts.updateAvailableStart + update.info()->version.display() + texts.updateAvailableMiddle +
           update.current().display() + texts.updateAvailableEnd;
}

}  // namespace

void showTransientNotice(QWidget* anyWidget, const QString& text) {
    // The notice is a child of the top-level window rather than of the caller. It therefore lies
    // over the whole window and goes with the window if that closes first.
    QWidget* window = anyWidget->window();
    auto* notice = new QLabel(text, window);
    notice->setObjectName(QStringLiteral("transient-notice"));
    notice->setContentsMargins(16, 10, 16, 10);
    notice->setStyleSheet(QStringLiteral("QLabel { background: #323232; color: #f0f0f5; border-radius: 4px; }"));
    notice->adjustSize();
    // The notice is centred horizontally and 40 pixels above the bottom: in an 800-wide window a
    // 200-wide notice goes to x = 300. Notices shown in quick succession land on top of each
    // other.
    notice->move((window->width() - notice->width()) / 2, window->height() - notice->height() - 40);
    notice->show();
    notice->raise();
    // The timer is bound to the notice, so a notice deleted early takes its timer with it.
    QTimer::singleShot(noticeMilliseconds, notice, &QObject::deleteLater);
}

UpdateDialog::UpdateDialog(UpdateController& update, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_update(update) {
    setObjectName(dialogName);
    setModal(true);
    setFixedWidth(dialogWidth);
    setAutoFillBackground(true);
    const AppLocalizations& texts = AppLocalizations::current();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(0);

    auto* title = new QLabel(texts.updateRequired, this);
    title->setObjectName(QStringLiteral("update-title"));
    title->setFont(launcherFont(*title, 18));
    column->addWidget(title);
    column->addSpacing(16);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("update-message"));
    m_message->setWordWrap(true);
    column->addWidget(m_message);

    m_progressArea = new QWidget(this);
    auto* progress = new QVBoxLayout(m_progressArea);
    progress->setContentsMargins(0, 16, 0, 0);
    progress->setSpacing(4);
    m_progressBar = new QProgressBar(m_progressArea);
    m_progressBar->setObjectName(QStringLiteral("update-progress"));
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedHeight(6);
    progress->addWidget(m_progressBar);
    m_progressText = new QLabel(m_progressArea);
    m_progressText->setObjectName(QStringLiteral("update-progress-text"));
    progress->addWidget(m_progressText);
    column->addWidget(m_progressArea);

    m_failureArea = new QWidget(this);
    auto* failure = new QVBoxLayout(m_failureArea);
    failure->setContentsMargins(0, 12, 0, 0);
    m_failure = new QLabel(m_failureArea);
    m_failure->setObjectName(QStringLiteral("update-failure"));
    m_failure->setWordWrap(true);
    setTextColor(*m_failure, Theme::error());
    failure->addWidget(m_failure);
    column->addWidget(m_failureArea);
    column->addSpacing(24);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_later = new QPushButton(texts.updateLater, this);
    m_later->setObjectName(QStringLiteral("update-later"));
    m_later->setFlat(true);
    connect(m_later, &QPushButton::clicked, this, &UpdateDialog::reject);
    buttons->addWidget(m_later);
    m_now = new QPushButton(texts.updateNow, this);
    m_now->setObjectName(QStringLiteral("update-now"));
    m_now->setStyleSheet(Theme::filledButtonStyleSheet());
    // The dialog stays and follows the installation.
    connect(m_now, &QPushButton::clicked, this, [this] { m_update.install(); });
    buttons->addWidget(m_now);
    column->addLayout(buttons);

    connect(&m_update, &UpdateController::changed, this, &UpdateDialog::refresh);
    refresh();
}

// Overrides the slot that both Escape and the Later button reach.
void UpdateDialog::reject() {
    // Escape, like "Later", must not leave a download without its window.
    if (m_update.isBusy()) return;
    QDialog::reject();
}

void UpdateDialog::refresh() {
    const AppLocalizations& texts = AppLocalizations::current();
    m_message->setVisible(m_update.info().has_value());
    if (m_update.info()) m_message->setText(availableText(m_update, texts));

    const UpdatePhase phase = m_update.phase();
    m_progressArea->setVisible(phase == UpdatePhase::downloading || phase == UpdatePhase::installing);
    if (phase == UpdatePhase::downloading) {
        // Progress is a fraction from 0 to 1 turned into a whole percent: 0.456 rounds to 46,
        // which is shown on the bar and in the text.
        const long percent = std::lround(m_update.progress() * 100);
        m_progressBar->setRange(0, 100);
        m_progressBar->setValue(static_cast<int>(percent));
        m_progressText->setText(texts.updateDownloading + QString::number(percent) + texts.updateDownloadingEnd);
    } else if (phase == UpdatePhase::installing) {
        m_progressBar->setRange(0, 0);  // running, without a value
        m_progressText->setText(texts.updateInstalling);
    }

    const std::optional<UpdateFailure> failure = m_update.failure();
    // Only download and integrity failures are shown here. Any other failure, or none, hides the
    // area.
    const bool shown = failure == UpdateFailure::download || failure == UpdateFailure::integrity;
    m_failureArea->setVisible(shown);
    if (shown) m_failure->setText(failure == UpdateFailure::download ? texts.updateDownloadFailed
                                                                     : texts.updateIntegrityFailed);

    const bool busy = m_update.isBusy();
    // Both buttons lock while the update is busy, matching reject(), which ignores Escape at that
    // time.
    m_later->setEnabled(!busy);
    m_now->setEnabled(!busy);
    // The width is fixed, so this only fits the height to the areas just shown or hidden.
    adjustSize();
}

QCoro::Task<> UpdateDialog::show(QWidget* parent, UpdateController& update) {
    QWidget* window = parent->window();
    // Only a visible dialog found on this window is reused; otherwise a new one is created.
    if (auto* open = window->findChild<UpdateDialog*>(dialogName); open && open->isVisible()) {
        open->raise();
        open->activateWindow();
        co_return;
    }
    // The QPointer lets the code tell after the wait whether the dialog was already destroyed
    // along with its window.
    QPointer<UpdateDialog> dialog = new UpdateDialog(update, window);
    dialog->adjustSize();
    const QRect frame = window->geometry();
    // The dialog's top-left is the window frame's centre less half the dialog's size, which
    // centres it on the window.
    dialog->move(frame.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    // open() shows the dialog window-modal and returns at once. The coroutine then waits for
    // finished, which both accept and reject emit.
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    // The dialog is deleted through the event loop, after finishing, so the handler that emitted
    // finished does not lose its object while still running.
    if (dialog) dialog->deleteLater();
}

UpdateStatus::UpdateStatus(UpdateController& update, QWidget* parent) : QWidget(parent), m_update(update) {
    setObjectName(QStringLiteral("update-status"));
    const AppLocalizations& texts = AppLocalizations::current();
    const QColor secondary = QColor::fromRgba(launcher_palette::mutedText);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* version = launcherLabel(texts.appVersionPrefix + m_update.current().display(), 11, secondary, this);
    version->setObjectName(QStringLiteral("app-version"));
    row->addWidget(version);

    // The returned task is not kept. The dialog it opens lives on by itself until it is closed.
    m_badge = new ClickableLabel(texts.updateRequired, [this] { UpdateDialog::show(this, m_update); }, this);
    m_badge->setObjectName(QStringLiteral("update-badge"));
    m_badge->setFont(launcherFont(*m_badge, 11, true));
    setTextColor(*m_badge, QColor::fromRgba(launcher_palette::connectionError));
    m_badge->setContentsMargins(8, 0, 0, 0);
    row->addWidget(m_badge);
    row->addSpacing(6);

    m_check = new QToolButton(this);
    m_check->setObjectName(QStringLiteral("check-updates"));
    m_check->setAutoRaise(true);
    m_check->setIcon(systemUpdateIcon(secondary, 14, devicePixelRatioF()));
    m_check->setIconSize(QSize(14, 14));
    m_check->setToolTip(texts.checkForUpdates);
    m_check->setCursor(Qt::PointingHandCursor);
    m_check->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 2px; }"));
    connect(m_check, &QToolButton::clicked, this, [this] { checkNow(); });
    row->addWidget(m_check);

    connect(&m_update, &UpdateController::changed, this, &UpdateStatus::refresh);
    refresh();
}

void UpdateStatus::refresh() {
    m_badge->setVisible(m_update.info().has_value());
    // The check button is disabled while the controller is busy, so no second check can start from
    // here meanwhile.
    m_check->setEnabled(!m_update.isBusy());
}

QCoro::Task<> UpdateStatus::checkNow() {
    QPointer<UpdateStatus> self(this);
    co_await m_update.check();
    // Guards against this widget being destroyed during the check.
    if (!self) co_return;
    const AppLocalizations& texts = AppLocalizations::current();
    switch (m_update.phase()) {
    case UpdatePhase::upToDate:
        showTransientNotice(this, texts.programUpToDate);
        break;
    case UpdatePhase::available:
        co_await UpdateDialog::show(this, m_update);
        break;
    case UpdatePhase::failed:
        showTransientNotice(this, texts.updateCheckFailed);
        break;
    default:
        break;
    }
}

}  // namespace corvane
