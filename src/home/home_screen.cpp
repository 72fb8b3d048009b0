#include "home/home_screen.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "core/l10n/app_localizations.h"
#include "home/widgets/catalog_panels.h"
#include "home/widgets/common.h"
#include "home/widgets/language_switch.h"
#include "home/widgets/launcher_palette.h"
#include "home/widgets/showcase_panel.h"
#include "home/widgets/sidebar.h"
#include "home/widgets/start_button.h"
#include "home/widgets/status_bar.h"
#include "home/widgets/workspace_panel.h"
#include "home/widgets/update_dialog.h"

namespace corvane {
namespace {

constexpr int bottomRowHeight = 310;
// Below this the start button's picture and label no longer fit.
constexpr int bottomRowMinimumHeight = 200;

// A row of the column that asks the layout for a height of its choosing. The documents row asks
// for no more than its minimum and the showcase row for its full 310, so in a window tall
// enough the showcase row gets all of it and the documents row the rest; in a shorter one (the
// default height, once the workspace panel shows a folder) the showcase row gives way first,
// instead of running under the status bar.
class HintedRow : public QWidget {
public:
    HintedRow(int heightHint, QWidget* parent) : QWidget(parent), m_heightHint(heightHint) {}
    QSize sizeHint() const override { return {QWidget::sizeHint().width(), m_heightHint}; }
    // The cards inside wrap, and a layout gives a row whose height follows its width that height
    // as its minimum too; the rows scroll their cards instead.
    bool hasHeightForWidth() const override { return false; }

private:
    int m_heightHint;
};

QLabel* heading(const QString& text, qreal points, QWidget* parent) {
    return launcherLabel(text, points, QColor::fromRgba(launcher_palette::mutedText), parent);
}

}  // namespace

HomeScreen::HomeScreen(const HomeScope& scope, const std::vector<SimulationEntry>& simulations, const QString& language,
                       std::function<void(QString code)> setLanguage, const QString& assetRoot, QWidget* parent)
    : QWidget(parent), m_update(scope.update) {
    setObjectName(QStringLiteral("home-screen"));
    const AppLocalizations& texts = AppLocalizations::current();

    auto* screen = new QVBoxLayout(this);
    screen->setContentsMargins(0, 0, 0, 0);
    screen->setSpacing(0);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    screen->addLayout(body, 1);
    body->addWidget(new Sidebar(scope, simulations, language, assetRoot, this));

    auto* column = new QVBoxLayout;
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(0);
    body->addLayout(column, 1);

    auto* workspaceRow = new QHBoxLayout;
    workspaceRow->addWidget(heading(texts.workspaceHeading, 18, this));
    workspaceRow->addStretch(1);
    workspaceRow->addWidget(new LanguageSwitch(language, std::move(setLanguage), this));
    column->addLayout(workspaceRow);
    column->addSpacing(10);
    m_workspaceArea = new QWidget(this);
    m_workspaceArea->setObjectName(QStringLiteral("workspace-area"));
    auto* workspaceLayout = new QVBoxLayout(m_workspaceArea);
    workspaceLayout->setContentsMargins(0, 0, 0, 0);
    workspaceLayout->addWidget(new WorkspacePanel(scope, m_workspaceArea));
    column->addWidget(m_workspaceArea);
    column->addSpacing(14);

    auto* documentsRow = new QHBoxLayout;
    documentsRow->setSpacing(0);
    documentsRow->addWidget(heading(texts.documentsHeading, 18, this));
    documentsRow->addSpacing(16);
    auto* webDocs = new LinkText(texts.openWebDocs, [&scope] { scope.services.openUrl(scope.services.endpoints.webDocs()); },
                                 this);
    webDocs->setObjectName(QStringLiteral("web-docs"));
    documentsRow->addWidget(webDocs);
    documentsRow->addSpacing(16);
    documentsRow->addWidget(new SimHeader(scope.catalog, language, this), 1);
    column->addLayout(documentsRow);
    column->addSpacing(6);

    auto* content = new HintedRow(0, this);
    auto* contentRow = new QHBoxLayout(content);
    contentRow->setContentsMargins(0, 0, 0, 0);
    contentRow->setSpacing(10);
    contentRow->addWidget(new CatalogBox(CatalogBox::Kind::documents, scope, language, assetRoot, this), 3);
    auto* videosColumn = new QVBoxLayout;
    videosColumn->setSpacing(4);
    videosColumn->addWidget(heading(texts.videosHeading, 13, this));
    videosColumn->addWidget(new CatalogBox(CatalogBox::Kind::videos, scope, language, assetRoot, this), 1);
    contentRow->addLayout(videosColumn, 2);
    column->addWidget(content, 1);
    column->addSpacing(10);

    auto* bottom = new HintedRow(bottomRowHeight, this);
    bottom->setMinimumHeight(bottomRowMinimumHeight);
    bottom->setMaximumHeight(bottomRowHeight);
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(0, 0, 0, 0);
    bottomRow->setSpacing(10);
    bottomRow->addWidget(new ShowcasePanel(scope, language, bottom), 1);
    bottomRow->addWidget(new StartButton(scope, assetRoot, bottom));
    column->addWidget(bottom);

    m_statusBar = new StatusBar(scope, assetRoot, this);
    screen->addWidget(m_statusBar);

    connect(&m_update, &UpdateController::changed, this, &HomeScreen::onUpdate);
    onUpdate();
}

void HomeScreen::onUpdate() {
    if (m_update.phase() != UpdatePhase::available || !m_update.takeFirstOffer()) return;
    // Once the current frame is drawn, and only if this screen is still there.
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) UpdateDialog::show(this, m_update);
    });
}

void HomeScreen::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor::fromRgba(launcher_palette::windowBackground));
}

}  // namespace corvane
