#include "simulations/registry.h"

#include <stdexcept>

#include "simulations/elevator/elevator_model.h"
#include "simulations/garage/garage_model.h"
#include "simulations/room/room_model.h"
#include "simulations/self_driving/self_driving_model.h"

namespace corvane {
namespace {

std::vector<std::string> assetPaths(const std::string& folder, std::initializer_list<const char*> files) {
    std::vector<std::string> paths;
    for (const char* file : files) paths.push_back("assets/images/" + folder + "/" + file);
    return paths;
}

std::vector<ModuleDescriptor> makeRegistry() {
    std::vector<ModuleDescriptor> list;

    ModuleDescriptor room;
    room.id = "room";
    room.nameTr = "Oda";
    room.nameEn = "Room";
    room.mappingName = "torveloda";
    room.logicalSize = {1000, 646};
    room.imageSize = {3221, 2082};
    room.controlsPlacement = ControlsPlacement::bottom;
    room.panelExtent = 140;
    room.imagePaths = assetPaths("room", {"bulut.png", "odabosV2.png", "ruzgar.png", "perde.png",
                                          "perdetac.png", "isik.png"});
    room.createModel = [](SharedMemory& memory, const ModelInputs&) -> std::unique_ptr<SimulationModel> {
        return std::make_unique<RoomModel>(memory);
    };
    list.push_back(std::move(room));

    ModuleDescriptor garage;
    garage.id = "garage";
    garage.nameTr = "Garaj";
    garage.nameEn = "Garage";
    garage.mappingName = "torvelgaraj";
    garage.logicalSize = {1019, 633};
    garage.imageSize = {2709, 1684};
    garage.controlsPlacement = ControlsPlacement::bottom;
    garage.panelExtent = 120;
    garage.imagePaths = assetPaths("garage", {"garajArka.png", "garajIsik.png", "garajKapi.png",
                                              "garajtac.png", "garajgolge.png"});
    garage.createModel = [](SharedMemory& memory, const ModelInputs&) -> std::unique_ptr<SimulationModel> {
        return std::make_unique<GarageModel>(memory);
    };
    list.push_back(std::move(garage));

    ModuleDescriptor elevator;
    elevator.id = "elevator";
    elevator.nameTr = "Asansör";
    elevator.nameEn = "Elevator";
    elevator.mappingName = "torvelasansor";
    elevator.logicalSize = {399, 875};
    elevator.imageSize = {1765, 3875};
    elevator.controlsPlacement = ControlsPlacement::right;
    elevator.panelExtent = 270;
    elevator.imagePaths = assetPaths(
        "elevator", {"duvarv4.png", "kabinv4.png", "kapi1sol.png", "kapi2sol.png", "kapi3sol.png",
                     "kapi1sag.png", "kapi2sag.png", "kapi3sag.png", "binav4.png",
                     "1kapislight.png", "2kapislight.png", "3kapislight.png", "1katslight.png",
                     "2katslight.png", "3katslight.png", "uplights.png", "downlight.png"});
    elevator.createModel = [](SharedMemory& memory, const ModelInputs&) -> std::unique_ptr<SimulationModel> {
        return std::make_unique<ElevatorModel>(memory);
    };
    list.push_back(std::move(elevator));

    ModuleDescriptor car;
    car.id = "self_driving";
    car.nameTr = "Otonom Sürüş";
    car.nameEn = "Self Driving";
    car.mappingName = "torvelyol";
    car.logicalSize = {681, 807};
    car.imageSize = {1793, 2123};
    car.controlsPlacement = ControlsPlacement::bottom;
    car.panelExtent = 100;
    car.imagePaths = assetPaths("self_driving", {"yolGnl.png", "yolCzg.png", "yolArb.png"});
    car.maskAsset = "assets/images/self_driving/yolCzg.png";
    car.createModel = [](SharedMemory& memory, const ModelInputs& inputs) -> std::unique_ptr<SimulationModel> {
        // The car cannot drive without its track: the caller loads the mask first.
        if (inputs.trackMask == nullptr)
            throw std::invalid_argument("the self-driving model needs its track mask");
        return std::make_unique<SelfDrivingModel>(memory, *inputs.trackMask);
    };
    list.push_back(std::move(car));

    return list;
}

}  // namespace

SizeI ModuleDescriptor::defaultWindowSize() const {
    SizeI size{logicalSize.width + 16, logicalSize.height + 34 + 40};
    if (controlsPlacement == ControlsPlacement::right)
        size.width += panelExtent;
    else
        size.height += panelExtent;
    return size;
}

const std::vector<ModuleDescriptor>& simulationRegistry() {
    static const std::vector<ModuleDescriptor> registry = makeRegistry();
    return registry;
}

const ModuleDescriptor* findSimulation(std::string_view id) {
    for (const auto& module : simulationRegistry())
        if (module.id == id) return &module;
    return nullptr;
}

}  // namespace corvane
