#pragma once

#include <string_view>
#include <vector>

#include "simulations/kit/module_descriptor.h"

namespace corvane {

// Room, garage, elevator, self-driving: the launcher lists them in this order.
const std::vector<ModuleDescriptor>& simulationRegistry();

// Exact, case-sensitive match on the id; nullptr when none matches.
const ModuleDescriptor* findSimulation(std::string_view id);

}  // namespace corvane
