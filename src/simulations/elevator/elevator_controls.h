#pragma once

#include <QWidget>

namespace corvane {

// The elevator's manual panel: the cabin motor's buttons, then one row of door motor buttons
// per floor from the top down, each writing its command into the block as the learner's
// program would.
class ElevatorControls final : public QWidget {
    Q_OBJECT

public:
    // `preferredWidth` is the room the panel offers; the floor rows share it out, and the
    // controls shrink with it when the panel needs a scroll bar.
    explicit ElevatorControls(int preferredWidth, QWidget* parent = nullptr);

    QSize sizeHint() const override;

private:
    int m_preferredWidth;
};

}  // namespace corvane
