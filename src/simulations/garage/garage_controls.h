#pragma once

#include <QWidget>

namespace corvane {

// The garage's manual panel: the lamp's buttons in one column and the door motor's in the
// other, each writing its command into the block as the learner's program would.
class GarageControls final : public QWidget {
    Q_OBJECT

public:
    explicit GarageControls(QWidget* parent = nullptr);
};

}  // namespace corvane
