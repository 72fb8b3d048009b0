#pragma once

#include <vector>

#include "simulations/kit/simulation_module.h"

namespace corvane {

// The keypad beside the garage door: twelve held-down keys ("key-7", "key-#", ...) on the
// scene, four rows of three, each writing 1 into its slot while pressed.
std::vector<SceneWidget> garageKeypad();

}  // namespace corvane
