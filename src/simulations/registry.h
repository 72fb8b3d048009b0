#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/shared_memory/shared_memory.h"
#include "simulations/kit/image_mask.h"
#include "simulations/kit/simulation_model.h"

namespace corvane {

struct SizeI {
    int width = 0;
    int height = 0;
    friend bool operator==(const SizeI&, const SizeI&) = default;
};

enum class ControlsPlacement { bottom, right };

// What a model may need beyond its block: the self-driving car reads its track mask.
struct ModelInputs {
    const ImageMask* trackMask = nullptr;
};

// One simulation's fixed values, Qt-free. The application layer pairs each descriptor
// with its scene and controls.
struct ModuleDescriptor {
    std::string id;
    std::string nameTr;
    std::string nameEn;
    std::string mappingName;
    SizeI logicalSize;
    SizeI imageSize;
    ControlsPlacement controlsPlacement = ControlsPlacement::bottom;
    // The control panel's height (bottom) or width (right).
    int panelExtent = 0;
    // Scene images, in loading order, as full asset paths ("assets/images/garage/...").
    std::vector<std::string> imagePaths;
    // The asset the model's mask is decoded from, at the logical size; only the car has one.
    std::optional<std::string> maskAsset;
    std::function<std::unique_ptr<SimulationModel>(SharedMemory&, const ModelInputs&)> createModel;

    const std::string& name(std::string_view language) const {
        return language == "en" ? nameEn : nameTr;
    }
    // Logical size plus the frame (16), the menu bar (34) and 40, plus the control panel.
    SizeI defaultWindowSize() const;
};

// Room, garage, elevator, self-driving: the launcher lists them in this order.
const std::vector<ModuleDescriptor>& simulationRegistry();

// Exact, case-sensitive match on the id; nullptr when none matches.
const ModuleDescriptor* findSimulation(std::string_view id);

}  // namespace corvane
