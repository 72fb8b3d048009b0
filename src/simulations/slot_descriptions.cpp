/*
 * Keeps every simulation's slot description in one compile-time array and serves it whole, as a
 * span, or by id.
 */
#include "simulations/slot_descriptions.h"

#include <array>

#include "simulations/elevator/elevator_description.h"
#include "simulations/garage/garage_description.h"
#include "simulations/room/room_description.h"
#include "simulations/self_driving/self_driving_description.h"

namespace corvane {
namespace {

constexpr std::array descriptions{
    room::description::table,
    garage::description::table,
    elevator::description::table,
    self_driving::description::table,
};

}  // namespace

std::span<const slots::Description> slotDescriptions() { return descriptions; }

// Linear scan by exact id. With duplicate ids the first in array order wins, and the pointer stays
// valid because the array is static.
const slots::Description* findSlotDescription(std::string_view id) {
    for (const slots::Description& description : descriptions) {
        if (description.id == id) return &description;
    }
    return nullptr;
}

}  // namespace corvane
