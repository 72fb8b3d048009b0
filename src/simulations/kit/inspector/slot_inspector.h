#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "simulations/kit/inspector/slot_history.h"
#include "simulations/kit/slot_description.h"

class QLabel;

namespace corvane {

class ScanView;
class SlotPlot;
class SlotRow;

// The side panel that shows a running simulation's block to the learner: every named slot
// with its live value, a plot of the chosen slot over the last half minute of simulated time
// (or the scan's picture for a run of slots), and value boxes that write into the block for
// the slots a program would write. It costs nothing while closed: no timer runs, nothing
// listens to the model, nothing is recorded. While open it refreshes at most once per display
// frame, with the simulation's steps while they run and on its own timer while they do not,
// and repaints only what changed.
class SlotInspector : public QWidget {
    Q_OBJECT

public:
    static constexpr int panelWidth = 420;
    using TimeSource = std::function<Micros()>;

    // Lives inside a simulation shell (it finds the model through SimScope). `description` may
    // be null for a simulation without named slots. `simulatedTime` gives the shell's simulated
    // time, `now` a wall clock for the highlights (tests replace it; empty means real time).
    SlotInspector(const slots::Description* description, TimeSource simulatedTime, TimeSource now = {},
                  QWidget* parent = nullptr);

    void setOpen(bool open);
    bool isOpen() const { return m_open; }

    // One display frame: shows the block's values and repaints what changed or fades.
    void refresh();

    // Chooses the row whose first slot is `slot` for the plot.
    void choose(int slot);
    std::optional<int> chosenSlot() const { return m_chosen; }

    const SlotHistory& history() const { return m_history; }
    const std::vector<SlotRow*>& rows() const { return m_rows; }

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildHeader(const slots::Description* description);
    QWidget* buildColumnTitles();
    void recordStep();
    void refreshWhileStill();
    Micros frameTime() const;
    void showChosen();

    TimeSource m_simulatedTime;
    TimeSource m_now;
    SlotHistory m_history;
    std::vector<SlotRow*> m_rows;
    std::string_view m_language;
    QLabel* m_caption = nullptr;
    SlotPlot* m_plot = nullptr;
    ScanView* m_scan = nullptr;
    QTimer m_frames;
    // When the rows were last refreshed (wall-clock time).
    std::optional<Micros> m_refreshedAt;
    QMetaObject::Connection m_steps;
    std::optional<int> m_chosen;
    bool m_open = false;
    // What the plot showed when it last painted: it repaints for a new sample of its slot, or
    // once the simulated time has moved it by a pixel; nothing after a new choice.
    std::optional<Micros> m_plottedAt;
    std::optional<Micros> m_plottedSample;
    // When a picture (plot or scan) was last asked to repaint (wall-clock time), and whether the
    // scan changed since.
    std::optional<Micros> m_picturedAt;
    bool m_scanStale = false;
};

}  // namespace corvane
