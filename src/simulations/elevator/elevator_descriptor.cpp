/*
 * Fills the registry's record for the elevator: names, scene and picture sizes, panel width, the
 * pictures to load, and a factory that builds an ElevatorModel on the given shared memory.
 */
#include "simulations/elevator/elevator_descriptor.h"

#include "simulations/elevator/elevator_assets.h"
#include "simulations/elevator/elevator_description.h"
#include "simulations/elevator/elevator_model.h"

namespace corvane {

ModuleDescriptor elevatorDescriptor() {
    ModuleDescriptor descriptor;
    descriptor.id = "elevator";
    descriptor.nameTr = "Asansör";
    descriptor.nameEn = "Elevator";
    descriptor.mappingName = "torvelasansor";
    descriptor.catalogIndex = 2;
    descriptor.menuIcon = "assets/images/common/menu_descriptor.png";
    // 399 × 875 logical units against 1765 × 3875 pixel pictures scale both axes by about 0.226.
    descriptor.logicalSize = {399, 875};
    descriptor.imageSize = {1765, 3875};
    descriptor.controlsPlacement = ControlsPlacement::right;
    descriptor.panelExtent = 270;
    descriptor.imagePaths = {ElevatorAssets::loadingOrder.begin(), ElevatorAssets::loadingOrder.end()};
    // The model takes only the shared memory; the ModelInputs argument is ignored.
    descriptor.createModel = [](SharedMemory& memory, const ModelInputs&) -> std::unique_ptr<SimulationModel> {
        return std::make_unique<ElevatorModel>(memory);
    };
    // The slot inspector shows the block from the same table the documents use.
    descriptor.slotDescription = &elevator::description::table;
    return descriptor;
}

}  // namespace corvane
