#pragma once

#include <string_view>

#include "simulations/kit/simulation_module.h"

namespace corvane {

// The application's modules, in registry order; nullptr for an unknown id.
const SimulationModule* findModule(std::string_view id);

}  // namespace corvane
