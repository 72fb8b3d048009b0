#pragma once

#include <span>
#include <string_view>

#include "simulations/kit/slot_description.h"

namespace corvane {

// Every simulation's slot description, in the launcher's order (room, garage, elevator,
// self-driving). A new device adds one line to this list.
std::span<const slots::Description> slotDescriptions();

// Exact match on the simulation's id; nullptr when none matches.
const slots::Description* findSlotDescription(std::string_view id);

}  // namespace corvane
