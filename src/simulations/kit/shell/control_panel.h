#pragma once

#include <QWidget>

#include "simulations/kit/module_descriptor.h"

class QBoxLayout;
class QScrollArea;

namespace corvane {

// The strip of panel items below or beside the scene: the manual controls and, for the
// elevator, its cabin panel. It scrolls along its axis, takes no space without visible
// items, and while the simulation is paused it is dimmed and ignores all input; pausing ends
// every button press in it.
class ControlPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int margin = 8;
    static constexpr int bottomGap = 16;
    static constexpr int rightGap = 12;

    ControlPanel(ControlsPlacement placement, int extent, QWidget* parent = nullptr);

    // Appends an item; the panel does not take ownership away from the layout.
    void addItem(QWidget* item);
    // Call after showing or hiding an item, so an empty panel gives its space to the scene.
    void refresh();

    void setRunning(bool running);
    bool isRunning() const { return m_running; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool hasVisibleItem() const;

    ControlsPlacement m_placement;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_items = nullptr;
    QBoxLayout* m_itemLayout = nullptr;
    QWidget* m_veil = nullptr;
    bool m_running = true;
};

}  // namespace corvane
