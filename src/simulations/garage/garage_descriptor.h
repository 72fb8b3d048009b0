#pragma once

#include "simulations/kit/module_descriptor.h"

namespace corvane {

// The garage as the registry lists it: names, block, sizes, pictures and how its model is made.
ModuleDescriptor garageDescriptor();

}  // namespace corvane
