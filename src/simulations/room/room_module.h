#pragma once

#include "simulations/kit/simulation_module.h"
#include "simulations/room/room_model.h"

namespace corvane {

// The room: its picture, with the readings written into it, and its manual panel. It has
// no controls on the picture and never reports an error.
class RoomModule final : public TypedSimulationModule<RoomModel> {
public:
    using TypedSimulationModule::TypedSimulationModule;

    // Needs the shell's room model, found from `parent` upwards.
    QWidget* createManualControls(QWidget* parent) const override;

protected:
    SceneLayers layersOf(const RoomModel& model) const override;
};

}  // namespace corvane
