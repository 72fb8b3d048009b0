/*
 * Fills one ModuleDescriptor for the garage. It sets the identifiers and names, the menu icon, the
 * logical and picture sizes, and bottom controls with a panel extent of 120. It also sets the
 * pictures in their loading order and a factory that builds a GarageModel on the shared memory.
 */
#include "simulations/garage/garage_descriptor.h"

#include "simulations/garage/garage_assets.h"
#include "simulations/garage/garage_description.h"
#include "simulations/garage/garage_model.h"

namespace corvane {

ModuleDescriptor garageDescriptor() {
    ModuleDescriptor descriptor;
    descriptor.id = "garage";
    descriptor.nameTr = "Garaj";
    descriptor.nameEn = "Garage";
    descriptor.mappingName = "torvelgaraj";
    descriptor.catalogIndex = 1;
    descriptor.menuIcon = "assets/images/common/menu_descriptor.png";
    descriptor.logicalSize = {1019, 633};
    descriptor.imageSize = {2709, 1684};
    descriptor.controlsPlacement = ControlsPlacement::bottom;
    descriptor.panelExtent = 120;
    descriptor.imagePaths = {GarageAssets::loadingOrder.begin(), GarageAssets::loadingOrder.end()};
    // The model inputs are not used; the model needs only the memory.
    descriptor.createModel = [](SharedMemory& memory, const ModelInputs&) -> std::unique_ptr<SimulationModel> {
        return std::make_unique<GarageModel>(memory);
    };
    // The slot inspector shows the block from the same table the documents use.
    descriptor.slotDescription = &garage::description::table;
    return descriptor;
}

}  // namespace corvane
