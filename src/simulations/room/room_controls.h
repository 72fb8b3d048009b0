#pragma once

#include <QWidget>

namespace corvane {

class RoomModel;

// The room's manual panel, in one row: the temperature and daylight sliders ("room-temp",
// "room-lux"), which set the model directly, then the lamp's, the air conditioner's and the
// curtain's buttons, each column writing its command into the block as the learner's program
// would.
class RoomControls final : public QWidget {
    Q_OBJECT

public:
    // The model outlives the panel: both belong to the simulation shell.
    explicit RoomControls(RoomModel& model, QWidget* parent = nullptr);
};

}  // namespace corvane
