/*
 * Wires the garage into the module kit: the keypad as scene controls, GarageControls as the manual
 * panel, and GarageScene to turn a model into paint layers.
 */
#include "simulations/garage/garage_module.h"

#include "simulations/garage/garage_controls.h"
#include "simulations/garage/garage_keypad.h"
#include "simulations/garage/garage_scene.h"

namespace corvane {

std::vector<SceneWidget> GarageModule::sceneControls() const { return garageKeypad(); }

QWidget* GarageModule::createManualControls(QWidget* parent) const { return new GarageControls(parent); }

SceneLayers GarageModule::layersOf(const GarageModel& model) const { return GarageScene::layers(model); }

}  // namespace corvane
