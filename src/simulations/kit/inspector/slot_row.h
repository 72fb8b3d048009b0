#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "simulations/kit/sim_ticker.h"
#include "simulations/kit/slot_description.h"

class QLineEdit;

namespace corvane {

class ScanView;
class SharedMemory;

// One line of the slot inspector: the slot's number, its name in the window's language with
// the learner's constant below it, who writes it, and its live value. A run of slots (the
// car's lidar) is one line with a small picture of the scan in place of the value. The value
// box takes typing only for slots the learner's program writes; Enter writes the number into
// the block. A change of value lights the line up, fading out over a second.
class SlotRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowHeight = 42;
    static constexpr Micros fadeTime{1'000'000};

    // `language` is "tr" or "en". The slot's description must outlive the row.
    SlotRow(const slots::Slot& slot, std::string_view language, SharedMemory& memory, QWidget* parent = nullptr);

    const slots::Slot& slot() const { return m_slot; }
    bool isWritable() const;
    bool isRun() const { return m_slot.count > 1; }

    // Shows the block's current value as of `now` (wall-clock time): reads the slot, restarts
    // the highlight on a change, repaints only what changed or fades. True when the value
    // changed. The first call shows the value without a highlight. A run's scan picture is
    // left to the inspector, which paints pictures less often than numbers.
    bool refresh(Micros now);
    // The next refresh shows the value as new to the row, without a highlight (on reopening).
    void forgetShown() {
        m_known = false;
        m_changedAt.reset();
    }
    // How strongly the line is lit, from 1 right after a change down to 0 a second later, in
    // tenths.
    double highlight() const { return m_highlight; }

    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }

    QLineEdit* valueBox() const { return m_edit; }
    // The small scan of a run; null for a single slot.
    ScanView* scanView() const { return m_scan; }
    // Why the value box takes no typing; empty for a writable slot.
    QString refusal() const;
    // Who writes the slot, in the words the row shows.
    QString writerText() const;

Q_SIGNALS:
    void chosen(int firstSlot);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void commit();
    void showValue();
    QString nameText() const;

    const slots::Slot& m_slot;
    std::string_view m_language;
    SharedMemory& m_memory;
    QLineEdit* m_edit = nullptr;
    ScanView* m_scan = nullptr;
    // The values shown: one for a slot, one per ray for a run.
    std::vector<std::int32_t> m_values;
    bool m_known = false;
    // When the value last changed (wall-clock time); nothing before the first change.
    std::optional<Micros> m_changedAt;
    double m_highlight = 0;
    bool m_chosen = false;
};

}  // namespace corvane
