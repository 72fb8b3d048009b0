/*
 * Builds the program's single table of simulation descriptors and looks entries up by id.
 * makeRegistry fills four descriptors (room, garage, elevator, self-driving), each with its names,
 * picture sizes, panel layout, asset list and a model factory. It then attaches each one's slot
 * description by id. simulationRegistry builds that list once, on first call, and keeps it for the
 * life of the program; findSimulation searches it and hands out pointers into it.
 */
#include "simulations/registry.h"

#include <array>
#include <stdexcept>

#include "simulations/elevator/elevator_assets.h"
#include "simulations/elevator/elevator_model.h"
#include "simulations/garage/garage_assets.h"
#include "simulations/garage/garage_model.h"
#include "simulations/room/room_assets.h"
#include "simulations/room/room_model.h"
#include "simulations/self_driving/self_driving_assets.h"
#include "simulations/self_driving/self_driving_model.h"
#include "simulations/slot_descriptions.h"

namespace corvane {
namespace {

// Copies a fixed array of asset paths into owned strings, keeping their loading order.
template <std::size_t N>
std::vector<std::string> assetPaths(const std::array<const char*, N>& paths) {
    return {paths.begin(), paths.end()};
}

// The list's order is the launcher's, and each catalogIndex equals the entry's position in it, 0
// to 3.
std::vector<ModuleDescriptor> makeRegistry() {
    std::vector<ModuleDescriptor> list;

    ModuleDescriptor room;
    room.id = "room";
    room.nameTr = "Oda";
    room.nameEn = "Room";
    room.mappingName = "torveloda";
    room.catalogIndex = 0;
    room.menuIcon = "assets/images/common/menu_room.png";
    room.logicalSize = {1000, 646};
    // The pictures' pixel size; logicalSize is the scene's own coordinate space, so one logical
    // unit spans about 3.22 pixels here (3221 ÷ 1000, 2082 ÷ 646).
    room.imageSize = {3221, 2082};
    room.controlsPlacement = ControlsPlacement::bottom;
    room.panelExtent = 140;
    room.imagePaths = assetPaths(RoomAssets::loadingOrder);
    room.createModel = [](SharedMemory& memory, const ModelInputs&) -> std::unique_ptr<SimulationModel> {
        return std::make_unique<RoomModel>(memory);
    };
    list.push_back(std::move(room));

    ModuleDescriptor garage;
    garage.id = "garage";
    garage.nameTr = "Garaj";
    garage.nameEn = "Garage";
    garage.mappingName = "torvelgaraj";
    garage.catalogIndex = 1;
    garage.menuIcon = "assets/images/common/menu_garage.png";
    garage.logicalSize = {1019, 633};
    garage.imageSize = {2709, 1684};
    garage.controlsPlacement = ControlsPlacement::bottom;
    garage.panelExtent = 120;
    garage.imagePaths = assetPaths(GarageAssets::loadingOrder);
    garage.createModel = [](SharedMemory& memory, const ModelInputs&) -> std::unique_ptr<SimulationModel> {
        return std::make_unique<GarageModel>(memory);
    };
    list.push_back(std::move(garage));

    ModuleDescriptor elevator;
    elevator.id = "elevator";
    elevator.nameTr = "Asansör";
    elevator.nameEn = "Elevator";
    elevator.mappingName = "torvelasansor";
    elevator.catalogIndex = 2;
    elevator.menuIcon = "assets/images/common/menu_elevator.png";
    elevator.logicalSize = {399, 875};
    elevator.imageSize = {1765, 3875};
    elevator.controlsPlacement = ControlsPlacement::right;
    elevator.panelExtent = 270;
    elevator.imagePaths = assetPaths(ElevatorAssets::loadingOrder);
    elevator.createModel = [](SharedMemory& memory, const ModelInputs&) -> std::unique_ptr<SimulationModel> {
        return std::make_unique<ElevatorModel>(memory);
    };
    list.push_back(std::move(elevator));

    ModuleDescriptor car;
    car.id = "self_driving";
    car.nameTr = "Otonom Sürüş";
    car.nameEn = "Self Driving";
    car.mappingName = "torvelyol";
    car.catalogIndex = 3;
    car.menuIcon = "assets/images/common/menu_self_driving.png";
    car.logicalSize = {681, 807};
    car.imageSize = {1793, 2123};
    car.controlsPlacement = ControlsPlacement::bottom;
    car.panelExtent = 100;
    car.imagePaths = assetPaths(SelfDrivingAssets::loadingOrder);
    // Only the car names a mask asset, and its factory is the only one that reads the ModelInputs.
    car.maskAsset = SelfDrivingAssets::trackMask;
    car.createModel = [](SharedMemory& memory, const ModelInputs& inputs) -> std::unique_ptr<SimulationModel> {
        // The car cannot drive without its track: the caller loads the mask first.
        if (inputs.trackMask == nullptr)
            throw std::invalid_argument("the self-driving model needs its track mask");
        return std::make_unique<SelfDrivingModel>(memory, *inputs.trackMask);
    };
    list.push_back(std::move(car));

    // The slot inspector shows each simulation's block from the same tables the documents use.
    for (ModuleDescriptor& descriptor : list) descriptor.slotDescription = findSlotDescription(descriptor.id);
    // Returned by value into the static in simulationRegistry, after which the descriptors'
    // addresses no longer change.
    return list;
}

}  // namespace

const std::vector<ModuleDescriptor>& simulationRegistry() {
    // A function-local static, built on the first call; C++ makes that initialisation run once
    // even across threads, and nothing changes it later.
    static const std::vector<ModuleDescriptor> registry = makeRegistry();
    return registry;
}

// Linear scan in registry order, first match wins; the pointer stays valid for the program's life
// because the registry is never modified.
const ModuleDescriptor* findSimulation(std::string_view id) {
    for (const auto& module : simulationRegistry())
        if (module.id == id) return &module;
    return nullptr;
}

}  // namespace corvane
