#include "simulations/kit/inspector/slot_inspector.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/frame/theme.h"
#include "core/l10n/app_localizations.h"
#include "simulations/kit/inspector/scan_view.h"
#include "simulations/kit/inspector/slot_plot.h"
#include "simulations/kit/inspector/slot_row.h"
#include "simulations/kit/sim_scope.h"

namespace corvane {
namespace {

constexpr int margin = 10;
constexpr int plotHeight = 190;
// At most twenty pictures a second: the plot moves a pixel in about a tenth of a second anyway.
constexpr Micros pictureInterval{50'000};

// The slots worth a plot: every single slot (a run shows its scan instead).
std::vector<int> plottedSlots(const slots::Description* description) {
    std::vector<int> numbers;
    if (!description) return numbers;
    for (const slots::Slot& slot : description->slots)
        if (slot.count == 1) numbers.push_back(slot.number);
    return numbers;
}

// The display's frame time, as the inspector repaints at most that often; at most 30 frames a
// second less than that would look jerky, more than 125 is beyond any display we paint for.
int displayFrameMs() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double rate = screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60.0;
    return std::clamp(static_cast<int>(std::lround(1000.0 / rate)), 8, 33);
}

}  // namespace

SlotInspector::SlotInspector(const slots::Description* description, TimeSource simulatedTime, TimeSource now,
                             QWidget* parent)
    : QWidget(parent),
      m_simulatedTime(std::move(simulatedTime)),
      m_now(std::move(now)),
      m_history(plottedSlots(description)) {
    setObjectName(QStringLiteral("slot-inspector"));
    setFixedWidth(panelWidth);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, Theme::surface());
    setPalette(look);
    if (!m_now) {
        auto wallClock = std::make_shared<QElapsedTimer>();
        wallClock->start();
        m_now = [wallClock] { return Micros(wallClock->nsecsElapsed() / 1000); };
    }
    m_language = AppLocalizations::current().isEnglish() ? std::string_view("en") : std::string_view("tr");
    SharedMemory& memory = SimScope::read(parent).memory();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 0, 0);  // the left border line
    layout->setSpacing(0);
    layout->addWidget(buildHeader(description));
    layout->addWidget(buildColumnTitles());

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("slot-inspector-rows"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    if (description) {
        for (const slots::Slot& slot : description->slots) {
            auto* row = new SlotRow(slot, m_language, memory, list);
            connect(row, &SlotRow::chosen, this, &SlotInspector::choose);
            rows->addWidget(row);
            m_rows.push_back(row);
        }
    }
    rows->addStretch();
    scroll->setWidget(list);
    // The list takes the larger share; with few rows the plot grows into the rest.
    layout->addWidget(scroll, 3);

    auto* plotArea = new QWidget(this);
    plotArea->setMinimumHeight(plotHeight + 28);
    auto* plotLayout = new QVBoxLayout(plotArea);
    plotLayout->setContentsMargins(margin, 6, margin, 6);
    plotLayout->setSpacing(2);
    m_caption = new QLabel(plotArea);
    m_caption->setObjectName(QStringLiteral("slot-plot-caption"));
    m_caption->setTextFormat(Qt::PlainText);
    plotLayout->addWidget(m_caption);
    m_plot = new SlotPlot(m_history, m_simulatedTime, plotArea);
    plotLayout->addWidget(m_plot, 1);
    for (const slots::Slot& slot : description ? description->slots : std::span<const slots::Slot>{}) {
        if (slot.count > 1 && !m_scan) {
            m_scan = new ScanView(memory, slot.number, slot.count, plotArea);
            m_scan->setObjectName(QStringLiteral("slot-scan"));
            m_scan->hide();
            m_scan->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            plotLayout->addWidget(m_scan, 1);
        }
    }
    layout->addWidget(plotArea, 2);

    m_frames.setTimerType(Qt::PreciseTimer);
    m_frames.setInterval(displayFrameMs());
    connect(&m_frames, &QTimer::timeout, this, &SlotInspector::refreshWhileStill);

    // A simulation-written slot is what a learner most often wants to watch: the first one is
    // plotted from the start.
    const auto sensor = std::find_if(m_rows.begin(), m_rows.end(), [](const SlotRow* row) {
        return row->slot().writer == slots::Writer::simulation;
    });
    if (sensor != m_rows.end())
        choose((*sensor)->slot().number);
    else
        showChosen();
    hide();
}

QWidget* SlotInspector::buildHeader(const slots::Description* description) {
    const AppLocalizations& texts = AppLocalizations::current();
    auto* header = new QWidget(this);
    header->setFixedHeight(36);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(margin, 0, 4, 0);
    auto* title = new QLabel(texts.slotsHeading, header);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.1);
    title->setFont(bold);
    row->addWidget(title);
    if (description) {
        auto* block = new QLabel(QString::fromUtf8(description->blockName), header);
        block->setObjectName(QStringLiteral("slot-inspector-block"));
        QPalette grey = block->palette();
        grey.setColor(QPalette::WindowText, Theme::outline());
        block->setPalette(grey);
        row->addWidget(block);
    }
    row->addStretch();
    auto* close = new QToolButton(header);
    close->setObjectName(QStringLiteral("slot-inspector-close"));
    close->setText(QStringLiteral("✕"));
    close->setAutoRaise(true);
    close->setToolTip(texts.close + QStringLiteral(" (F2)"));
    close->setAccessibleName(texts.close);
    connect(close, &QToolButton::clicked, this, &SlotInspector::closeRequested);
    row->addWidget(close);
    return header;
}

QWidget* SlotInspector::buildColumnTitles() {
    const AppLocalizations& texts = AppLocalizations::current();
    auto* titles = new QWidget(this);
    auto* row = new QHBoxLayout(titles);
    row->setContentsMargins(margin, 2, margin + 4, 4);
    for (const auto& [text, stretch] :
         {std::pair{texts.slotColumn, 0}, std::pair{texts.slotWriterColumn, 1}, std::pair{texts.slotValueColumn, 0}}) {
        auto* label = new QLabel(text, titles);
        QFont small = label->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        label->setFont(small);
        QPalette grey = label->palette();
        grey.setColor(QPalette::WindowText, Theme::outline());
        label->setPalette(grey);
        if (stretch) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(label, stretch);
        if (stretch) row->addSpacing(36);
    }
    return titles;
}

void SlotInspector::setOpen(bool open) {
    if (open == m_open) return;
    m_open = open;
    if (open) {
        // What happened while closed was not watched: the plot starts afresh rather than draw
        // a made-up line across the gap.
        m_history.clear();
        for (SlotRow* row : m_rows) row->forgetShown();
        if (SimScope* scope = SimScope::find(this)) {
            m_steps = connect(scope, &SimScope::changed, this, &SlotInspector::recordStep);
            m_history.record(m_simulatedTime(), scope->model().memory());
        }
        show();
        refresh();
        m_frames.start();
    } else {
        m_frames.stop();
        disconnect(m_steps);
        hide();
    }
}

// While the simulation runs, the rows follow its steps: their repaint then joins the scene's in
// one paint of the window, which costs far less than a paint of their own in between.
void SlotInspector::recordStep() {
    m_history.record(m_simulatedTime(), SimScope::read(this).memory());
    if (m_refreshedAt && m_now() - *m_refreshedAt < frameTime()) return;
    refresh();
}

// Without steps (paused, or between slow ones) the timer shows what the learner's program
// writes and lets the highlights fade.
void SlotInspector::refreshWhileStill() {
    if (m_refreshedAt && m_now() - *m_refreshedAt < 2 * frameTime()) return;
    refresh();
}

Micros SlotInspector::frameTime() const { return std::chrono::milliseconds(m_frames.interval()); }

void SlotInspector::refresh() {
    const Micros now = m_now();
    m_refreshedAt = now;
    for (SlotRow* row : m_rows) {
        if (row->refresh(now) && row->isRun()) m_scanStale = true;
    }
    // Pictures follow at a gentler pace than the numbers beside them: a picture repainted at
    // every frame would cost more than all the rest of the inspector.
    if (m_picturedAt && now - *m_picturedAt < pictureInterval) return;
    bool painted = false;
    if (m_scanStale) {
        for (SlotRow* row : m_rows) {
            if (row->scanView()) row->scanView()->update();
        }
        if (m_scan && m_scan->isVisible()) m_scan->update();
        m_scanStale = false;
        painted = true;
    }
    if (m_plot->isVisible()) {
        const Micros plotted = std::max(m_simulatedTime(), m_history.latest());
        const Micros perPixel = SlotHistory::span / std::max(1, m_plot->width());
        const bool scrolled = !m_plottedAt || plotted < *m_plottedAt || plotted - *m_plottedAt >= perPixel;
        const std::deque<SlotHistory::Sample>& samples = m_history.samples(m_plot->slot().value_or(-1));
        const std::optional<Micros> newest = samples.empty() ? std::nullopt : std::optional(samples.back().at);
        if (scrolled || newest != m_plottedSample) {
            m_plottedAt = plotted;
            m_plottedSample = newest;
            m_plot->update();
            painted = true;
        }
    }
    if (painted) m_picturedAt = now;
}

void SlotInspector::choose(int slot) {
    m_chosen = slot;
    for (SlotRow* row : m_rows) row->setChosen(row->slot().number == slot);
    showChosen();
}

void SlotInspector::showChosen() {
    const AppLocalizations& texts = AppLocalizations::current();
    const auto row = std::find_if(m_rows.begin(), m_rows.end(),
                                  [this](const SlotRow* r) { return m_chosen && r->slot().number == *m_chosen; });
    const bool run = row != m_rows.end() && (*row)->isRun();
    if (row == m_rows.end()) {
        m_caption->setText(texts.slotPlotCaption);
    } else {
        const QString name = QString::fromUtf8((*row)->slot().meaning.in(m_language));
        const QString caption = run ? name : name + QStringLiteral(" · ") + texts.slotPlotCaption;
        m_caption->setToolTip(caption);
        m_caption->setText(m_caption->fontMetrics().elidedText(caption, Qt::ElideRight, panelWidth - 2 * margin));
    }
    m_plot->setVisible(!run);
    m_plot->setSlot(run || row == m_rows.end() ? std::nullopt : m_chosen);
    if (m_scan) m_scan->setVisible(run);
    m_plottedAt.reset();
}

void SlotInspector::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Theme::outline().lighter(160));
    painter.drawLine(0, 0, 0, height());
}

}  // namespace corvane
