#pragma once

#include "simulations/kit/module_descriptor.h"

namespace corvane {

// The elevator as the registry lists it: names, block, sizes, pictures and how its model is made.
ModuleDescriptor elevatorDescriptor();

}  // namespace corvane
