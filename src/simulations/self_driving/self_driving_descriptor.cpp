#include "simulations/self_driving/self_driving_descriptor.h"

#include <stdexcept>

#include "simulations/self_driving/self_driving_assets.h"
#include "simulations/self_driving/self_driving_description.h"
#include "simulations/self_driving/self_driving_model.h"

namespace corvane {

ModuleDescriptor selfDrivingDescriptor() {
    ModuleDescriptor descriptor;
    descriptor.id = "self_driving";
    descriptor.nameTr = "Otonom Sürüş";
    descriptor.nameEn = "Self Driving";
    descriptor.mappingName = "torvelyol";
    descriptor.catalogIndex = 3;
    descriptor.menuIcon = "assets/images/common/menu_self_driving.png";
    descriptor.logicalSize = {681, 807};
    descriptor.imageSize = {1793, 2123};
    descriptor.controlsPlacement = ControlsPlacement::bottom;
    descriptor.panelExtent = 100;
    descriptor.imagePaths = {SelfDrivingAssets::loadingOrder.begin(), SelfDrivingAssets::loadingOrder.end()};
    descriptor.maskAsset = SelfDrivingAssets::trackMask;
    descriptor.createModel = [](SharedMemory& memory, const ModelInputs& inputs) -> std::unique_ptr<SimulationModel> {
        // The car cannot drive without its track: the caller loads the mask first.
        if (inputs.trackMask == nullptr)
            throw std::invalid_argument("the self-driving model needs its track mask");
        return std::make_unique<SelfDrivingModel>(memory, *inputs.trackMask);
    };
    // The slot inspector shows the block from the same table the documents use.
    descriptor.slotDescription = &self_driving::description::table;
    return descriptor;
}

}  // namespace corvane
