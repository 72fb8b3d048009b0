#include "simulations/kit/simulation_module.h"

#include "simulations/kit/scene/image_mask_loader.h"

namespace corvane {

QCoro::Task<std::unique_ptr<SimulationModel>> SimulationModule::createModelAsync(SharedMemory& memory,
                                                                                   QString assetRoot) const {
    const ModuleDescriptor& d = descriptor();
    if (!d.maskAsset) co_return d.createModel(memory, ModelInputs{});
    // The mask lives only for the call: a model that needs it keeps its own copy.
    const ImageMask mask = co_await loadImageMask(QString::fromStdString(*d.maskAsset), d.logicalSize.width,
                                                  d.logicalSize.height, assetRoot);
    co_return d.createModel(memory, ModelInputs{&mask});
}

}  // namespace corvane
