#pragma once

#include <QString>
#include <QWidget>

#include "simulations/kit/scene/assets.h"

class QLabel;

namespace corvane {

// The buttons inside the cabin, always in the control panel: a titled plate with the floor
// display the learner's program writes (slot 35) and one held-down button per floor, lit from
// its lamp slot.
class ElevatorCabinPanel final : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* plateAsset = "assets/images/elevator/dugme.png";
    // The plate's size in the panel; the picture is stretched to it.
    static constexpr QSize plateSize{172, 330};

    // The plate's picture is read from below `root`; without it the plate is drawn plain,
    // since the buttons and the display work all the same.
    ElevatorCabinPanel(QWidget* parent, const QString& root);

    QLabel* display() const { return m_display; }

private:
    QLabel* m_display = nullptr;
};

}  // namespace corvane
