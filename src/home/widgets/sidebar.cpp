/*
 * Builds the launcher's fixed-width left column: a heading, then a scrolling list with one tile
 * per simulation in the order given. Each tile works out from the catalog whether it is selected
 * and restyles itself on the catalog's changed signal. A completed left click on a tile calls
 * select on the catalog. Tiles hold the catalog by reference, so the catalog must outlive them.
 */
#include "home/widgets/sidebar.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "core/l10n/app_localizations.h"
#include "home/widgets/common.h"
#include "home/widgets/launcher_palette.h"

namespace corvane {
namespace {

constexpr int sidebarWidth = 220;
constexpr int iconSize = 40;

// The menu icon with its corners rounded by 4, made once per tile.
QPixmap roundedIcon(const QString& path, qreal devicePixelRatio) {
    // Draws the source stretched, not fitted, into a square of iconSize device pixels (80 at ratio
    // 2), clipped to corners of 4 logical pixels. An unreadable file yields an empty transparent
    // square.
    const QImage source(path);
    const int side = qRound(iconSize * devicePixelRatio);
    QPixmap rounded(side, side);
    rounded.fill(Qt::transparent);
    if (source.isNull()) return rounded;
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, side, side), 4 * devicePixelRatio, 4 * devicePixelRatio);
    painter.setClipPath(clip);
    painter.drawImage(QRectF(0, 0, side, side), source);
    painter.end();
    rounded.setDevicePixelRatio(devicePixelRatio);
    return rounded;
}

// One simulation in the sidebar: its icon, a gap of 12 and its name.
class SimulationTile : public QWidget {
public:
    SimulationTile(CatalogController& catalog, SimulationEntry entry, const QString& language,
                   const QString& assetRoot, QWidget* parent)
        : QWidget(parent), m_catalog(catalog), m_entry(std::move(entry)) {
        // The name "sim-" plus the entry id lets each tile be found per simulation.
        setObjectName(QStringLiteral("sim-") + m_entry.id);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(12);
        auto* icon = new QLabel(this);
        icon->setFixedSize(iconSize, iconSize);
        icon->setPixmap(roundedIcon(assetRoot + QLatin1Char('/') + m_entry.menuIcon, devicePixelRatioF()));
        row->addWidget(icon);
        m_name = launcherLabel(m_entry.name(language), 15, QColor::fromRgba(launcher_palette::lightText), this);
        row->addWidget(m_name, 1);
        connect(&m_catalog, &CatalogController::changed, this, &SimulationTile::refresh);
        // This runs once so the tile starts out matching the catalog's current selection.
        applySelection(isSelected());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Only a selected tile paints a background, with square corners (radius 0); the others let
        // the sidebar colour show through.
        if (m_selected) paintPanelBackground(*this, QColor::fromRgba(launcher_palette::panel), 0);
    }
    void mousePressEvent(QMouseEvent* event) override { m_click.press(*event); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (m_click.release(*event, *this)) m_catalog.select(m_entry);
    }

private:
    // The match is by id alone, not by the whole entry.
    bool isSelected() const { return m_catalog.selected() && m_catalog.selected()->id == m_entry.id; }

    void refresh() {
        // The tile restyles only when its state actually flips, so catalog changes that don't
        // affect it cost nothing.
        if (isSelected() != m_selected) applySelection(!m_selected);
    }

    void applySelection(bool selected) {
        m_selected = selected;
        m_name->setFont(launcherFont(*m_name, 15, selected));
        setTextColor(*m_name, selected ? QColor(Qt::white) : QColor::fromRgba(launcher_palette::lightText));
        update();
    }

    CatalogController& m_catalog;
    SimulationEntry m_entry;
    QLabel* m_name = nullptr;
    bool m_selected = false;
    LeftClick m_click;
};

}  // namespace

Sidebar::Sidebar(const HomeScope& scope, const std::vector<SimulationEntry>& simulations, const QString& language,
                 const QString& assetRoot, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("sidebar"));
    setFixedWidth(sidebarWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 14, 0, 0);
    column->setSpacing(10);
    auto* heading = launcherLabel(AppLocalizations::current().simulationsHeading, 18,
                                  QColor::fromRgba(launcher_palette::accent), this);
    heading->setContentsMargins(14, 0, 14, 0);
    column->addWidget(heading);

    // The list is created without a parent; setWidget inside transparentScroller gives the scroll
    // area ownership of it.
    auto* list = new QWidget;
    auto* tiles = new QVBoxLayout(list);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(0);
    for (const SimulationEntry& entry : simulations)
        tiles->addWidget(new SimulationTile(scope.catalog, entry, language, assetRoot, list));
    // The trailing stretch keeps the tiles packed at the top when they are shorter than the
    // column.
    tiles->addStretch(1);
    QScrollArea* scroll = transparentScroller(list, this);
    column->addWidget(scroll, 1);
}

void Sidebar::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor::fromRgba(launcher_palette::sidebarBackground));
}

}  // namespace corvane
