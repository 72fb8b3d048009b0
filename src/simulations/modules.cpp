#include <array>

#include "simulations/garage/garage_module.h"
#include "simulations/kit/simulation_module.h"

namespace corvane {

const SimulationModule* findModule(std::string_view id) {
    static const GarageModule garage(*findSimulation("garage"));
    // In registry order, as the launcher lists them.
    static const std::array<const SimulationModule*, 1> modules{&garage};
    for (const SimulationModule* module : modules)
        if (module->descriptor().id == id) return module;
    return nullptr;
}

}  // namespace corvane
