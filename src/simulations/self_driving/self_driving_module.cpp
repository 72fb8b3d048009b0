/*
 * Ties the car's model into the kit's module: the manual panel, the scene layers, and an error
 * state read from the collision slot.
 */
#include "simulations/self_driving/self_driving_module.h"

#include "simulations/self_driving/self_driving_controls.h"
#include "simulations/self_driving/self_driving_scene.h"
#include "simulations/self_driving/self_driving_slots.h"

namespace corvane {

QWidget* SelfDrivingModule::createManualControls(QWidget* parent) const { return new SelfDrivingControls(parent); }

SceneLayers SelfDrivingModule::layersOf(const SelfDrivingModel& model) const { return SelfDrivingScene::layers(model); }

// Stays true until a driven step writes 0 to the collision slot.
bool SelfDrivingModule::errorOf(const SelfDrivingModel& model) const {
    return model.memory().read(self_driving::collisionSlot) == 1;
}

}  // namespace corvane
