#include "simulations/room/room_module.h"

#include "simulations/kit/sim_scope.h"
#include "simulations/room/room_controls.h"
#include "simulations/room/room_scene.h"

namespace corvane {

QWidget* RoomModule::createManualControls(QWidget* parent) const {
    // The sliders set the model's temperature and daylight directly, not through the block.
    auto& model = static_cast<RoomModel&>(SimScope::read(parent));
    return new RoomControls(model, parent);
}

SceneLayers RoomModule::layersOf(const RoomModel& model) const { return RoomScene::layers(model); }

}  // namespace corvane
