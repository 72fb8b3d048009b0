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
#include "simulations/kit/slot_description.h"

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
    // What the launcher asks its service host for this simulation's documents.
    int catalogIndex = 0;
    // The launcher's sidebar picture, relative to the asset root.
    std::string menuIcon;
    SizeI logicalSize;
    SizeI imageSize;
    ControlsPlacement controlsPlacement = ControlsPlacement::bottom;
    // The control panel's height (bottom) or width (right).
    int panelExtent = 0;
    // Scene images, in loading order, as asset paths relative to the asset root
    // ("assets/images/garage/...").
    std::vector<std::string> imagePaths;
    // The asset the model's mask is decoded from, at the logical size; only the car has one.
    std::optional<std::string> maskAsset;
    std::function<std::unique_ptr<SimulationModel>(SharedMemory&, const ModelInputs&)> createModel;
    // What each slot of the block means, for the slot inspector; null when nothing says.
    const slots::Description* slotDescription = nullptr;

    const std::string& name(std::string_view language) const {
        return language == "en" ? nameEn : nameTr;
    }
    // Logical size plus the frame (16), the menu bar (34) and 40, plus the control panel.
    SizeI defaultWindowSize() const;
};

}  // namespace corvane
