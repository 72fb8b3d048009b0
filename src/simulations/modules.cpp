#include "simulations/modules.h"

#include <array>

#include "simulations/elevator/elevator_module.h"
#include "simulations/garage/garage_module.h"
#include "simulations/registry.h"
#include "simulations/room/room_module.h"
#include "simulations/self_driving/self_driving_module.h"

namespace corvane {

const SimulationModule* findModule(std::string_view id) {
    static const RoomModule room(*findSimulation("room"));
    static const GarageModule garage(*findSimulation("garage"));
    static const ElevatorModule elevator(*findSimulation("elevator"));
    static const SelfDrivingModule selfDriving(*findSimulation("self_driving"));
    // In registry order, as the launcher lists them.
    static const std::array<const SimulationModule*, 4> modules{&room, &garage, &elevator, &selfDriving};
    for (const SimulationModule* module : modules)
        if (module->descriptor().id == id) return module;
    return nullptr;
}

}  // namespace corvane
