/*
 * Builds the panels that show the selected simulation's content: documents as cards in a wrapping
 * grid, videos as one-line rows, and a header label with the catalog's title. `SimHeader` and
 * `CatalogBox` both listen to `CatalogController::changed` and rebuild from the controller's
 * current state. `CatalogBox` switches a stacked layout between a spinner, a notice, and a freshly
 * built scroller of items. Clicking an item opens its link through the services' `openUrl`; if the
 * system refuses, a message appears in the clicked widget, provided it still exists.
 */
#include "home/widgets/catalog_panels.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "app/frame/show_message.h"
#include "core/l10n/app_localizations.h"
#include "home/widgets/common.h"
#include "home/widgets/launcher_palette.h"
#include "home/widgets/spinner.h"

namespace corvane {
namespace {

// Card width, document icon side, grid gap, and video icon side, all in pixels.
constexpr int cardWidth = 96;
constexpr int cardIcon = 40;
constexpr int cardGap = 8;
constexpr int videoIcon = 24;

// "tr" selects the Turkish title; any other language gets the English one.
const QString& titleOf(const DocVidItem& item, const QString& language) {
    return language == QLatin1String("tr") ? item.titleTr : item.titleEn;
}

// The lines `text` wraps into at `width`, at most `maxLines`, the last one cut with an
// ellipsis when the text goes on.
QStringList wrappedLines(const QString& text, const QFont& font, int width, int maxLines) {
    // Lines are laid out one at a time at `width`. Once `maxLines - 1` lines are taken, all
    // remaining text from the next line's start is squeezed into one elided line. Example: with
    // `maxLines` 3 and a title that wraps into five lines, two lines are kept and the third holds
    // the rest, ending in an ellipsis.
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Checked before appending, so with `maxLines` 1 the very first line already holds the
        // whole elided text.
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart()).simplified();
            lines.append(QFontMetrics(font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

// Something that opens its item when clicked.
class ClickableItem : public QWidget {
public:
    // The scope is held by reference, so it must outlive every item built from it.
    ClickableItem(const HomeScope& scope, DocVidItem item, QWidget* parent)
        : QWidget(parent), m_scope(scope), m_item(std::move(item)) {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { m_click.press(*event); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The item opens only when `m_click` reports this release as completing a press on this
        // widget.
        if (m_click.release(*event, *this)) openDocVidItem(m_scope, m_item, this);
    }
    // Entering and leaving trigger a repaint so `paintHover` can add or drop the highlight.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    void paintHover(QPainter& painter) {
        if (!underMouse()) return;
        painter.setPen(Qt::NoPen);
        // A faint translucent white layer over the whole item marks the hover.
        painter.setBrush(QColor(255, 255, 255, 18));
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
    }

    const DocVidItem& item() const { return m_item; }

private:
    const HomeScope& m_scope;
    DocVidItem m_item;
    LeftClick m_click;
};

// A document: the icon at 40 × 40, a gap of 4 and the title, centred, at most three lines.
class DocumentCard : public ClickableItem {
public:
    DocumentCard(const HomeScope& scope, DocVidItem item, const QString& language, const QString& assetRoot,
                 QWidget* parent)
        : ClickableItem(scope, std::move(item), parent) {
        setObjectName(QStringLiteral("doc-") + this->item().link);
        setFont(launcherFont(*this, 13));
        m_icon = squarePixmap(docVidIconPath(assetRoot, this->item().icon), cardIcon, devicePixelRatioF());
        m_lines = wrappedLines(titleOf(this->item(), language), font(), cardWidth, 3);
        setToolTip(titleOf(this->item(), language));
        // Height is icon, gap, text lines and 2 spare pixels. Example: with a line spacing of 16
        // and three lines, 40 + 4 + 48 + 2 = 94.
        setFixedSize(cardWidth, cardIcon + 4 + static_cast<int>(m_lines.size()) * fontMetrics().lineSpacing() + 2);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintHover(painter);
        // The icon is centred across the card: (96 − 40) / 2 = 28 from the left.
        painter.drawPixmap(QPoint((cardWidth - cardIcon) / 2, 0), m_icon);
        painter.setPen(QColor::fromRgba(launcher_palette::lightText));
        int top = cardIcon + 4;
        for (const QString& line : m_lines) {
            painter.drawText(QRect(0, top, cardWidth, fontMetrics().lineSpacing()), Qt::AlignHCenter | Qt::AlignTop,
                             line);
            top += fontMetrics().lineSpacing();
        }
    }

private:
    QPixmap m_icon;
    QStringList m_lines;
};

// A video: the icon 24 wide and the title on one line.
class VideoRow : public ClickableItem {
public:
    VideoRow(const HomeScope& scope, DocVidItem item, const QString& language, const QString& assetRoot,
             QWidget* parent)
        : ClickableItem(scope, std::move(item), parent), m_title(titleOf(this->item(), language)) {
        setObjectName(QStringLiteral("video-") + this->item().link);
        setFont(launcherFont(*this, 13));
        m_icon = squarePixmap(docVidIconPath(assetRoot, this->item().icon), videoIcon, devicePixelRatioF());
        setToolTip(m_title);
        // The taller of icon and text, plus 4 pixels above and below.
        setFixedHeight(std::max(videoIcon, fontMetrics().height()) + 8);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintHover(painter);
        painter.drawPixmap(QPoint(4, (height() - videoIcon) / 2), m_icon);
        painter.setPen(QColor::fromRgba(launcher_palette::lightText));
        // The text starts after a 4-pixel margin, the 24-pixel icon and an 8-pixel gap, at x = 36.
        // Its width is `width() - 40`, which leaves 4 pixels on the right.
        const QRect text(4 + videoIcon + 8, 0, width() - videoIcon - 16, height());
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(m_title, Qt::ElideRight, text.width()));
    }

private:
    QPixmap m_icon;
    QString m_title;
};

// Cards from left to right, wrapping into rows 8 apart both ways; as tall as its rows.
class CardGrid : public QWidget {
public:
    using QWidget::QWidget;

    void addCard(QWidget* card) { m_cards.push_back(card); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }

protected:
    void resizeEvent(QResizeEvent*) override {
        // Cards are moved only here, at the real width. The minimum height is raised to the rows'
        // total so a scroller around the grid shows every row.
        const int needed = place(width(), true);
        if (minimumHeight() != needed) setMinimumHeight(needed);
    }

private:
    // A card wraps when it would overflow a row that already holds something, so a card wider than
    // `width` still gets a row to itself. Example: at width 300, cards of 96 sit at x = 0 and 104;
    // the third would end at 304 and wraps, while a width of 304 fits three.
    int place(int width, bool move) const {
        int x = 0;
        int y = 0;
        int rowHeight = 0;
        for (QWidget* card : m_cards) {
            if (x > 0 && x + card->width() > width) {
                x = 0;
                y += rowHeight + cardGap;
                rowHeight = 0;
            }
            if (move) card->move(x, y);
            x += card->width() + cardGap;
            rowHeight = std::max(rowHeight, card->height());
        }
        // The bottom of the last row; 0 when there are no cards.
        return y + rowHeight;
    }

    std::vector<QWidget*> m_cards;
};

}  // namespace

QString docVidIconPath(const QString& assetRoot, qint64 icon) {
    // The icon number is clamped to 0–6, so −3 gives icon_0 and 9 gives icon_6.
    return assetRoot + QStringLiteral("/assets/images/docvid/icon_") + QString::number(std::clamp<qint64>(icon, 0, 6)) +
           QStringLiteral(".png");
}

QCoro::Task<> openDocVidItem(const HomeScope& scope, DocVidItem item, QWidget* shownIn) {
    // The language is read when the item is clicked, so it follows the current localization.
    const QString language = AppLocalizations::current().localeName;
    const QUrl address = scope.services.endpoints.link(item.link, language);
    QPointer<QWidget> widget(shownIn);
    const bool opened = co_await scope.services.openUrl(address);
    // The widget may be destroyed during the wait; the QPointer then turns null and no message is
    // shown.
    if (opened || !widget) co_return;
    co_await showMessage(widget, AppLocalizations::current().linkOpenFailed + address.toString());
}

SimHeader::SimHeader(CatalogController& catalog, const QString& language, QWidget* parent)
    : QLabel(parent), m_catalog(catalog), m_language(language) {
    setObjectName(QStringLiteral("sim-header"));
    setFont(launcherFont(*this, 18));
    setTextColor(*this, QColor::fromRgba(launcher_palette::lightText));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Any width will do: the text is cut to what there is.
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Every catalog change recomputes the full header and its elided form.
    connect(&m_catalog, &CatalogController::changed, this, &SimHeader::refresh);
    refresh();
}

void SimHeader::refresh() {
    const std::optional<DocVidContent>& content = m_catalog.content();
    // The header is empty when there is no content or no header for this language.
    m_full = content ? content->header(m_language).value_or(QString()) : QString();
    setToolTip(m_full);
    setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
}

void SimHeader::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // Elision always starts again from the full text in `m_full`, so widening the label brings
    // back text that was cut before.
    setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
}

CatalogBox::CatalogBox(Kind kind, const HomeScope& scope, const QString& language, const QString& assetRoot,
                       QWidget* parent)
    : QWidget(parent), m_kind(kind), m_scope(scope), m_language(language), m_assetRoot(assetRoot) {
    setObjectName(kind == Kind::documents ? QStringLiteral("documents-panel") : QStringLiteral("videos-panel"));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(10, 10, 10, 10);
    auto* holder = new QWidget(this);
    // The spinner page is added first and stays at index 0; the notice comes next, and each
    // refresh adds the items page after them.
    m_stack = new QStackedLayout(holder);
    frame->addWidget(holder);

    auto* spinnerPage = new QWidget(holder);
    auto* centre = new QVBoxLayout(spinnerPage);
    m_spinner = new Spinner(28, QColor::fromRgba(launcher_palette::accent), spinnerPage);
    m_spinner->setObjectName(QStringLiteral("catalog-spinner"));
    centre->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(spinnerPage);

    m_notice = launcherLabel(QString(), 11, QColor::fromRgba(launcher_palette::mutedText), holder);
    m_notice->setObjectName(QStringLiteral("catalog-notice"));
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    m_stack->addWidget(m_notice);

    connect(&m_scope.catalog, &CatalogController::changed, this, &CatalogBox::refresh);
    refresh();
}

void CatalogBox::refresh() {
    const CatalogController& catalog = m_scope.catalog;
    const AppLocalizations& texts = AppLocalizations::current();
    // The previous items page is removed on every refresh, so the stack never holds more than one.
    if (m_items) {
        m_stack->removeWidget(m_items);
        m_items->deleteLater();
        m_items = nullptr;
    }
    // While loading, only the spinner page shows and no items are built.
    if (catalog.loading()) {
        m_stack->setCurrentIndex(0);
        return;
    }
    const auto notice = [this](const QString& text) {
        m_notice->setText(text);
        m_stack->setCurrentWidget(m_notice);
    };
    // The order decides which notice wins: no selection comes first, then a failed load, then an
    // empty list.
    if (!catalog.selected()) return notice(texts.selectSimulationFirst);
    if (catalog.failed()) return notice(texts.contentLoadFailed);
    // A static empty list gives the reference below something to bind to when there is no content.
    static const std::vector<DocVidItem> none;
    const std::vector<DocVidItem>& items =
        !catalog.content() ? none : (m_kind == Kind::documents ? catalog.content()->documents : catalog.content()->videos);
    if (items.empty()) return notice(texts.noContent);
    m_items = buildItems(items);
    m_stack->addWidget(m_items);
    m_stack->setCurrentWidget(m_items);
}

QWidget* CatalogBox::buildItems(const std::vector<DocVidItem>& items) {
    QWidget* content = nullptr;
    if (m_kind == Kind::documents) {
        auto* grid = new CardGrid;
        for (const DocVidItem& item : items) {
            auto* card = new DocumentCard(m_scope, item, m_language, m_assetRoot, grid);
            grid->addCard(card);
        }
        content = grid;
    } else {
        content = new QWidget;
        auto* list = new QVBoxLayout(content);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(2);
        for (const DocVidItem& item : items) list->addWidget(new VideoRow(m_scope, item, m_language, m_assetRoot, content));
        list->addStretch(1);
    }
    // The items are wrapped in a scroller parented to the stack's holder widget; that wrapper is
    // the page the stack shows.
    return transparentScroller(content, m_stack->parentWidget());
}

void CatalogBox::paintEvent(QPaintEvent*) { paintPanelBackground(*this, QColor::fromRgba(launcher_palette::panel)); }

}  // namespace corvane
