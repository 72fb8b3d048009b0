#pragma once

#include "simulations/garage/garage_model.h"
#include "simulations/kit/simulation_module.h"

namespace corvane {

// The garage: its picture, its keypad on the picture and its manual panel.
class GarageModule final : public TypedSimulationModule<GarageModel> {
public:
    using TypedSimulationModule::TypedSimulationModule;

    std::vector<SceneWidget> sceneControls() const override;
    QWidget* createManualControls(QWidget* parent) const override;

protected:
    SceneLayers layersOf(const GarageModel& model) const override;
};

}  // namespace corvane
