#include <array>

#include "simulations/garage/garage_module.h"
#include "simulations/kit/simulation_module.h"
#include "simulations/self_driving/self_driving_module.h"

namespace corvane {

const SimulationModule* findModule(std::string_view id) {
    static const GarageModule garage(*findSimulation("garage"));
    static const SelfDrivingModule selfDriving(*findSimulation("self_driving"));
    // In registry order, as the launcher lists them.
    static const std::array<const SimulationModule*, 2> modules{&garage, &selfDriving};
    for (const SimulationModule* module : modules)
        if (module->descriptor().id == id) return module;
    return nullptr;
}

}  // namespace corvane
