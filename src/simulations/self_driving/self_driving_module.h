#pragma once

#include "simulations/kit/simulation_module.h"
#include "simulations/self_driving/self_driving_model.h"

namespace corvane {

// The self-driving car: its track picture with the car and the lidar rays, and its manual
// panel. The model is made after the track's mask has been read from the lines picture
// (the kit's creation does that for every module whose descriptor names a mask).
class SelfDrivingModule final : public TypedSimulationModule<SelfDrivingModel> {
public:
    using TypedSimulationModule::TypedSimulationModule;

    QWidget* createManualControls(QWidget* parent) const override;

protected:
    SceneLayers layersOf(const SelfDrivingModel& model) const override;
    // While the collision guard's stop stands in the block.
    bool errorOf(const SelfDrivingModel& model) const override;
};

}  // namespace corvane
