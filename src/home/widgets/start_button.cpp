/*
 * A clickable panel showing a logo and the start text. A left click runs start as a coroutine. A
 * pending update, a missing selection or a workspace that is not ready ends start early with the
 * update dialog or a message, before any launch. Otherwise start asks the launcher service to
 * start the selected simulation in the current locale, then reports a failure or an already open
 * instance. Hover and press only change the shade that gets painted.
 */
#include "home/widgets/start_button.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "app/frame/show_message.h"
#include "core/l10n/app_localizations.h"
#include "home/widgets/common.h"
#include "home/widgets/launcher_palette.h"
#include "home/widgets/update_dialog.h"

namespace corvane {
namespace {

constexpr int buttonWidth = 150;
constexpr int logoSize = 64;

}  // namespace

StartButton::StartButton(const HomeScope& scope, const QString& assetRoot, QWidget* parent)
    : QWidget(parent), m_scope(scope) {
    setObjectName(QStringLiteral("start-simulation"));
    setFixedWidth(buttonWidth);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    column->addStretch(1);
    auto* logo = new QLabel(this);
    logo->setFixedSize(logoSize, logoSize);
    logo->setPixmap(
        squarePixmap(assetRoot + QStringLiteral("/assets/images/common/sim_logo.png"), logoSize, devicePixelRatioF()));
    column->addWidget(logo, 0, Qt::AlignHCenter);

    auto* text = launcherLabel(AppLocalizations::current().startSimulation, 13,
                               QColor::fromRgba(launcher_palette::lightText), this);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    text->setWordWrap(true);
    // At most two lines: the label never grows past them.
    text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(text);
    column->addStretch(1);
}

QCoro::Task<> StartButton::start() {
    // A known newer version is required: nothing starts until it is installed.
    if (m_scope.update.info()) {
        co_await UpdateDialog::show(this, m_scope.update);
        co_return;
    }
    const AppLocalizations& texts = AppLocalizations::current();
    const std::optional<SimulationEntry> selected = m_scope.catalog.selected();
    if (!selected) {
        co_await showMessage(this, texts.selectSimulationFirst);
        co_return;
    }
    if (!m_scope.workspace.isReady()) {
        co_await showMessage(this, texts.createProjectFolderFirst);
        co_return;
    }
    // If the button is destroyed while the launch is awaited, the coroutine stops without touching
    // it again.
    QPointer<StartButton> self(this);
    const LaunchOutcome outcome = co_await m_scope.services.launcher->launch(selected->id, texts.localeName);
    if (!self) co_return;
    switch (outcome.result) {
    case LaunchResult::failed:
        // The launcher's message is appended straight after the localized text when present;
        // without one, only the text is shown.
        co_await showMessage(this, texts.simulationStartFailed + outcome.message.value_or(QString()));
        break;
    case LaunchResult::alreadyRunning:
        co_await showMessage(this, texts.simulationAlreadyOpen);
        break;
    case LaunchResult::started:
        break;
    }
}

void StartButton::paintEvent(QPaintEvent*) {
    // Pressed wins over hovered: lighter(135) and lighter(118) brighten the panel colour by about
    // 35% and 18%.
    QColor background = QColor::fromRgba(launcher_palette::panel);
    // Lighter under the pointer, lighter still while pressed.
    if (m_click.pressed())
        background = background.lighter(135);
    else if (m_hovered)
        background = background.lighter(118);
    paintPanelBackground(*this, background);
}

void StartButton::mousePressEvent(QMouseEvent* event) {
    m_click.press(*event);
    // The repaints on press and release let the pressed shade appear and then clear.
    update();
}

void StartButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_click.release(*event, *this);
    update();
    // The task start returns is not awaited; the coroutine carries on by itself after this handler
    // returns.
    if (click) start();
}

void StartButton::enterEvent(QEnterEvent*) {
    m_hovered = true;
    update();
}

void StartButton::leaveEvent(QEvent*) {
    m_hovered = false;
    update();
}

}  // namespace corvane
