#include "simulations/modules.h"

#include <vector>

#include "simulations/elevator/elevator_module.h"
#include "simulations/garage/garage_module.h"
#include "simulations/registry.h"
#include "simulations/room/room_module.h"
#include "simulations/self_driving/self_driving_module.h"

namespace corvane {

namespace {

// One module of each kind for the whole program, built on first use around its registry entry.
template <class Module>
const SimulationModule* moduleFor(std::string_view id) {
    static const Module module(*findSimulation(id));
    return &module;
}

}  // namespace

const SimulationModule* findModule(std::string_view id) {
    // In registry order, as the launcher lists them.
    static const std::vector<const SimulationModule*> modules{
        moduleFor<RoomModule>("room"),
        moduleFor<GarageModule>("garage"),
        moduleFor<ElevatorModule>("elevator"),
        moduleFor<SelfDrivingModule>("self_driving"),
    };
    for (const SimulationModule* module : modules)
        if (module->descriptor().id == id) return module;
    return nullptr;
}

}  // namespace corvane
