#pragma once

#include "simulations/elevator/elevator_model.h"
#include "simulations/kit/simulation_module.h"

namespace corvane {

// The elevator: the building's picture with the hall call buttons on it, the manual panel,
// and the cabin's own buttons, which stay in the panel when the manual controls are hidden.
class ElevatorModule final : public TypedSimulationModule<ElevatorModel> {
public:
    using TypedSimulationModule::TypedSimulationModule;

    std::vector<SceneWidget> sceneControls() const override;
    QWidget* createManualControls(QWidget* parent) const override;
    QWidget* createFixedPanel(QWidget* parent, const QString& assetRoot) const override;

protected:
    SceneLayers layersOf(const ElevatorModel& model) const override;
    // While the end-stop error signal runs.
    bool errorOf(const ElevatorModel& model) const override { return model.errorActive(); }
};

}  // namespace corvane
