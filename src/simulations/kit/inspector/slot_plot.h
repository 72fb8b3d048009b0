#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "simulations/kit/sim_ticker.h"

namespace corvane {

class SlotHistory;

// One slot's value over the last SlotHistory::span of simulated time, as steps (a slot holds
// its value until the next write), newest at the right edge; the value axis fits what the slot
// held in that time. Without a slot, or before anything was recorded, it shows a hint.
class SlotPlot : public QWidget {
    Q_OBJECT

public:
    // `now` gives the simulated time of the right edge.
    SlotPlot(const SlotHistory& history, std::function<Micros()> now, QWidget* parent = nullptr);

    void setSlot(std::optional<int> slot);
    std::optional<int> slot() const { return m_slot; }

    // The value axis as painted last: the lowest and highest value it spans.
    std::pair<double, double> valueRange() const { return {m_low, m_high}; }

    QSize sizeHint() const override { return {360, 170}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const SlotHistory& m_history;
    std::function<Micros()> m_now;
    std::optional<int> m_slot;
    double m_low = 0;
    double m_high = 1;
};

}  // namespace corvane
