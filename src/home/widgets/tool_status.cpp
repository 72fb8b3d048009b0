/*
 * Draws one tool's line from the toolchain controller's state for its kind. On every controller
 * change, refresh copies the state, text, colour, font, tooltip and cursor into members, and
 * paintEvent and sizeHint only read them. A release that LeftClick counts as a click opens the
 * setup guide, but only while the tool is missing. openGuide asks the controller for the guide,
 * then opens its link or shows a message.
 */
#include "home/widgets/tool_status.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "app/frame/show_message.h"
#include "core/l10n/app_localizations.h"
#include "home/widgets/common.h"
#include "home/widgets/launcher_icons.h"

namespace corvane {
namespace {

constexpr int lineHeight = 32;
constexpr int iconSize = 14;
constexpr int iconGap = 4;
constexpr QRgb installedGreen = 0xFF2ECC40;
constexpr QRgb missingAmber = 0xFFFFB020;

QString toolName(ToolKind kind, const AppLocalizations& texts) {
    return kind == ToolKind::cpp ? texts.cppToolName : texts.pythonToolName;
}

LauncherIcon iconOf(ToolState state) {
    switch (state) {
        case ToolState::checking: return LauncherIcon::hourglass;
        case ToolState::installed: return LauncherIcon::checkCircle;
        case ToolState::missing: return LauncherIcon::warning;
    }
    // Reached only for a value outside the three states.
    return LauncherIcon::warning;
}

}  // namespace

ToolStatus::ToolStatus(const HomeScope& scope, ToolKind kind, QWidget* parent)
    : QWidget(parent), m_scope(scope), m_kind(kind) {
    setObjectName(kind == ToolKind::cpp ? QStringLiteral("tool-cpp") : QStringLiteral("tool-python"));
    setFixedHeight(lineHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&scope.toolchain, &ToolchainController::changed, this, &ToolStatus::refresh);
    refresh();
}

void ToolStatus::refresh() {
    const AppLocalizations& texts = AppLocalizations::current();
    m_state = m_scope.toolchain.state(m_kind);
    QFont lineFont = launcherFont(*this, 12);
    switch (m_state) {
        case ToolState::checking:
            m_text = texts.toolChecking;
            m_color = QColor::fromRgba(launcher_palette::mutedText);
            setToolTip(QString());
            unsetCursor();
            break;
        case ToolState::installed: {
            // Relies on info() holding a value whenever the state is installed. The version and
            // path go into the tooltip on two lines.
            const ToolInfo info = *m_scope.toolchain.info(m_kind);
            m_text = texts.toolInstalled;
            m_color = QColor::fromRgba(installedGreen);
            setToolTip(QString::fromStdString(info.version) + QLatin1Char('\n') + QString::fromStdString(info.path));
            unsetCursor();
            break;
        }
        case ToolState::missing:
            m_text = texts.toolMissing;
            m_color = QColor::fromRgba(missingAmber);
            lineFont.setUnderline(true);
            setToolTip(toolName(m_kind, texts) + texts.toolNotFoundHint);
            setCursor(Qt::PointingHandCursor);
            break;
    }
    // The font is set on the widget, not only the painter, so sizeHint's fontMetrics measure the
    // same font and underline that paintEvent draws.
    setFont(lineFont);
    update();
}

QSize ToolStatus::sizeHint() const {
    // Icon, gap and text: with a text 80 wide the hint is 14 + 4 + 80 = 98 by 32.
    return {iconSize + iconGap + fontMetrics().horizontalAdvance(m_text), lineHeight};
}

void ToolStatus::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // On the 32-high line the icon's top is (32 - 14) / 2 = 9.
    const int iconTop = (height() - iconSize) / 2;
    painter.drawPixmap(0, iconTop, launcherIcon(iconOf(m_state), m_color, iconSize, devicePixelRatioF()));
    painter.setPen(m_color);
    painter.setFont(font());
    // The text gets the width left after the icon and gap, and is cut with an ellipsis when it
    // does not fit.
    const QRect textArea(iconSize + iconGap, 0, width() - iconSize - iconGap, height());
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(m_text, Qt::ElideRight, textArea.width()));
}

void ToolStatus::mousePressEvent(QMouseEvent* event) {
    m_click.press(*event);
    event->accept();
}

void ToolStatus::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_click.release(*event, *this);
    event->accept();
    // Clicks on a checking or installed line are accepted and then ignored.
    if (click && m_state == ToolState::missing) openGuide();
}

QCoro::Task<> ToolStatus::openGuide() {
    QPointer<ToolStatus> self(this);
    // The scope reference is taken into a local before the first suspension. The QPointer then
    // tells whether the widget was destroyed while the controller worked; if it was, nothing more
    // is done.
    const HomeScope& scope = m_scope;
    const std::optional<DocVidItem> guide = co_await scope.toolchain.setupGuide(m_kind);
    if (!self) co_return;
    const AppLocalizations& texts = AppLocalizations::current();
    // When the controller has no guide, a message is shown instead of a link.
    if (!guide) {
        co_await showMessage(this, texts.setupGuideUnavailable);
        co_return;
    }
    co_await scope.services.openUrl(scope.services.endpoints.link(guide->link, texts.localeName));
}

}  // namespace corvane
