/*
 * Hands the shell the elevator's parts: the hall call buttons placed on the scene, the manual
 * panel, the cabin panel and the scene layers. Each part is built by its own elevator class.
 */
#include "simulations/elevator/elevator_module.h"

#include "simulations/elevator/elevator_cabin_panel.h"
#include "simulations/elevator/elevator_call_buttons.h"
#include "simulations/elevator/elevator_controls.h"
#include "simulations/elevator/elevator_scene.h"
#include "simulations/kit/shell/control_panel.h"

namespace corvane {

std::vector<SceneWidget> ElevatorModule::sceneControls() const { return elevatorCallButtons(); }

QWidget* ElevatorModule::createManualControls(QWidget* parent) const {
    // The whole width inside the panel's margins.
    return new ElevatorControls(descriptor().panelExtent - 2 * ControlPanel::margin, parent);
}

QWidget* ElevatorModule::createFixedPanel(QWidget* parent, const QString& assetRoot) const {
    return new ElevatorCabinPanel(parent, assetRoot);
}

// Layers are rebuilt from the model's current state on every call.
SceneLayers ElevatorModule::layersOf(const ElevatorModel& model) const { return ElevatorScene::layers(model); }

}  // namespace corvane
