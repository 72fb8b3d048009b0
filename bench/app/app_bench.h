#pragma once

#include <QString>
#include <memory>

#include "simulations/kit/module_descriptor.h"
#include "simulations/kit/scene/scene_images.h"

namespace corvane::bench {

// Every picture of a simulation, read below `root` as its window reads them: prepared when
// `root` holds the prepared files, decoded otherwise. A missing picture throws.
std::shared_ptr<const SceneImages> loadSceneImages(const ModuleDescriptor& simulation, const QString& root);

// This process's peak resident memory so far.
double peakResidentMiB();

}  // namespace corvane::bench
