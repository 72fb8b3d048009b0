#pragma once

#include <vector>

#include "simulations/kit/simulation_module.h"

namespace corvane {

// The hall call buttons beside each landing door, on the scene: "▲" over "▼" per floor
// ("call-up-3", "call-down-3", ... from the top floor down). Each writes 1 into its call slot
// while held, and its label lights while the learner's program sets the button's lamp slot.
std::vector<SceneWidget> elevatorCallButtons();

}  // namespace corvane
