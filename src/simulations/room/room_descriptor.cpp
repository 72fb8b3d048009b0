/*
 * Builds the room's descriptor on its own: names, picture sizes, a bottom panel of extent 140, the
 * pictures in loading order, and a factory that makes a RoomModel on the given block and ignores
 * the model inputs.
 */
#include "simulations/room/room_descriptor.h"

#include "simulations/room/room_assets.h"
#include "simulations/room/room_description.h"
#include "simulations/room/room_model.h"

namespace corvane {

ModuleDescriptor roomDescriptor() {
    ModuleDescriptor descriptor;
    descriptor.id = "room";
    descriptor.nameTr = "Oda";
    descriptor.nameEn = "Room";
    descriptor.mappingName = "torveloda";
    descriptor.catalogIndex = 0;
    descriptor.menuIcon = "assets/images/common/menu_descriptor.png";
    descriptor.logicalSize = {1000, 646};
    descriptor.imageSize = {3221, 2082};
    descriptor.controlsPlacement = ControlsPlacement::bottom;
    descriptor.panelExtent = 140;
    // Copies the room's six picture paths in their loading order.
    descriptor.imagePaths = {RoomAssets::loadingOrder.begin(), RoomAssets::loadingOrder.end()};
    descriptor.createModel = [](SharedMemory& memory, const ModelInputs&) -> std::unique_ptr<SimulationModel> {
        return std::make_unique<RoomModel>(memory);
    };
    // The slot inspector shows the block from the same table the documents use.
    descriptor.slotDescription = &room::description::table;
    // The slot description points into static constexpr data, so it outlives the returned copy.
    return descriptor;
}

}  // namespace corvane
