/*
 * Paints one slot's recorded values as a step line over the last span of simulated time. setSlot
 * picks the slot and asks for a repaint. paintEvent reads that slot's samples from the shared
 * history and fits the value axis to the samples in view. It then draws the frame, the ten-second
 * grid, the lowest and highest values, and finally the line. The fitted range stays in m_low and
 * m_high, so valueRange reports what was last painted.
 */
#include "simulations/kit/inspector/slot_plot.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "app/frame/theme.h"
#include "core/l10n/app_localizations.h"
#include "simulations/kit/inspector/slot_history.h"

namespace corvane {
namespace {

constexpr int leftMargin = 48;
constexpr int rightMargin = 10;
constexpr int topMargin = 8;
constexpr int bottomMargin = 20;
constexpr int secondsPerTick = 10;

double seconds(Micros time) { return static_cast<double>(time.count()) / 1e6; }

QString formatValue(double value) { return QString::number(value, 'g', 6); }

}  // namespace

SlotPlot::SlotPlot(const SlotHistory& history, std::function<Micros()> now, QWidget* parent)
    : QWidget(parent), m_history(history), m_now(std::move(now)) {
    setObjectName(QStringLiteral("slot-plot"));
    setMinimumHeight(120);
}

void SlotPlot::setSlot(std::optional<int> slot) {
    m_slot = slot;
    update();
}

void SlotPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::surface());
    const QRectF area(leftMargin, topMargin, width() - leftMargin - rightMargin, height() - topMargin - bottomMargin);
    const QColor ink = Theme::onSurface();
    const QColor faint = Theme::outline().lighter(165);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    painter.setFont(small);

    const std::deque<SlotHistory::Sample>* samples = m_slot ? &m_history.samples(*m_slot) : nullptr;
    // With no slot, no samples, or a drawing area under 20 pixels either way, only the hint is
    // drawn, and m_low and m_high keep their previous values.
    if (!samples || samples->empty() || area.width() < 20 || area.height() < 20) {
        painter.setPen(Theme::outline());
        painter.drawText(rect().adjusted(12, 0, -12, 0), Qt::AlignCenter | Qt::TextWordWrap,
                         AppLocalizations::current().slotPlotHint);
        return;
    }

    // The right edge is the later of the clock and the newest sample, so a sample stamped ahead of
    // the clock still falls inside the plot.
    const Micros end = std::max(m_now(), samples->back().at);
    const Micros start = end - SlotHistory::span;
    // The values shown: every sample in the span and the one the span began with.
    auto first = std::upper_bound(samples->begin(), samples->end(), start,
                                  [](Micros at, const SlotHistory::Sample& s) { return at < s.at; });
    // upper_bound finds the first sample after start, and stepping back one takes the sample whose
    // value held at the left edge; with samples at 2 s and 40 s and start at 10 s, first is the 2
    // s sample.
    if (first != samples->begin()) --first;
    const auto [lowest, highest] =
        std::minmax_element(first, samples->end(), [](const auto& a, const auto& b) { return a.value < b.value; });
    const double low = lowest->value;
    const double high = highest->value;
    // A constant value sits in the middle; otherwise a tenth of the span is left above and below,
    // so the line never runs along the frame.
    const double pad = high > low ? (high - low) / 10.0 : 1.0;
    m_low = low - pad;
    m_high = high + pad;

    const auto xOf = [&](Micros at) {
        // A time before start, such as the held-over first sample's, is pinned to the left edge.
        const double fraction = seconds(std::max(at, start) - start) / seconds(SlotHistory::span);
        return area.left() + fraction * area.width();
    };
    const auto yOf = [&](double value) { return area.bottom() - (value - m_low) / (m_high - m_low) * area.height(); };

    // The frame, a line at every ten seconds, and the lowest and highest value held.
    painter.setPen(QPen(faint, 1));
    painter.drawRect(area);
    painter.setPen(ink);
    const QString unit = AppLocalizations::current().secondsUnit;
    // With the 30 s span this is 30, so the loop draws lines at −30, −20, −10 and 0 seconds.
    const int totalSeconds = static_cast<int>(SlotHistory::span.count() / 1'000'000);
    for (int ago = totalSeconds; ago >= 0; ago -= secondsPerTick) {
        const double x = area.left() + area.width() * (totalSeconds - ago) / totalSeconds;
        painter.setPen(QPen(faint, 1, Qt::DotLine));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        painter.setPen(Theme::outline());
        const QString label = ago == 0 ? QStringLiteral("0") : QStringLiteral("−%1%2").arg(ago).arg(unit);
        // The end labels stay inside the frame's width; the others sit centred under their line.
        const double top = area.bottom() + 2;
        if (ago == totalSeconds)
            painter.drawText(QRectF(x, top, 80, bottomMargin - 2), Qt::AlignLeft | Qt::AlignTop, label);
        else if (ago == 0)
            painter.drawText(QRectF(x - 80, top, 80, bottomMargin - 2), Qt::AlignRight | Qt::AlignTop, label);
        else
            painter.drawText(QRectF(x - 40, top, 80, bottomMargin - 2), Qt::AlignHCenter | Qt::AlignTop, label);
    }
    for (const double value : {low, high}) {
        const double y = yOf(value);
        painter.setPen(QPen(faint, 1, Qt::DashLine));
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(ink);
        painter.drawText(QRectF(0, y - 10, leftMargin - 6, 20), Qt::AlignRight | Qt::AlignVCenter, formatValue(value));
        // When low equals high, both would be the same line and label, so only one is drawn.
        if (high == low) break;
    }

    // The value as steps: it holds until the next sample, and the last one holds until now.
    QPainterPath line;
    double y = yOf(first->value);
    line.moveTo(xOf(first->at), y);
    // Each sample adds a horizontal run at the old value up to its time, then a vertical jump to
    // its new value.
    for (auto it = std::next(first); it != samples->end(); ++it) {
        const double x = xOf(it->at);
        line.lineTo(x, y);
        y = yOf(it->value);
        line.lineTo(x, y);
    }
    line.lineTo(xOf(end), y);
    painter.setRenderHint(QPainter::Antialiasing);
    // The clip is a little larger than the frame, so the 2-pixel pen is not cut where the line
    // meets the frame.
    painter.setClipRect(area.adjusted(-1, -2, 1, 2));
    painter.setPen(QPen(Theme::primary(), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(line);
}

}  // namespace corvane
