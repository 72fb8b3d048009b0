#include "simulations/registry.h"

#include "simulations/elevator/elevator_descriptor.h"
#include "simulations/garage/garage_descriptor.h"
#include "simulations/room/room_descriptor.h"
#include "simulations/self_driving/self_driving_descriptor.h"

namespace corvane {

const std::vector<ModuleDescriptor>& simulationRegistry() {
    static const std::vector<ModuleDescriptor> registry{
        roomDescriptor(),
        garageDescriptor(),
        elevatorDescriptor(),
        selfDrivingDescriptor(),
    };
    return registry;
}

const ModuleDescriptor* findSimulation(std::string_view id) {
    for (const auto& module : simulationRegistry())
        if (module.id == id) return &module;
    return nullptr;
}

}  // namespace corvane
