#pragma once

#include <QWidget>

namespace corvane {

// The car's manual panel: the drive buttons (forward, stop, backward) in one column and the
// steering control in the other, each writing the block's drive and steering slots as the
// learner's program would. The steering control follows the steering slot, so it also shows
// what the learner's program writes there.
class SelfDrivingControls final : public QWidget {
    Q_OBJECT

public:
    explicit SelfDrivingControls(QWidget* parent = nullptr);
};

}  // namespace corvane
