#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/shared_memory/shared_memory.h"

namespace corvane::testing {

using Snapshot = std::array<std::int32_t, SharedMemory::slotCount>;

inline Snapshot snapshot(const SharedMemory& block) {
    Snapshot slots{};
    for (int slot = 0; slot < SharedMemory::slotCount; ++slot) slots[slot] = block.read(slot);
    return slots;
}

// The first slot outside `written` whose value differs from `before`: a model that writes
// only its sensor slots never leaves one.
template <std::size_t N>
std::optional<int> firstChangedSlotOutside(const Snapshot& before, const SharedMemory& block,
                                           const std::array<int, N>& written) {
    std::array<bool, SharedMemory::slotCount> allowed{};
    for (int slot : written) allowed[slot] = true;
    for (int slot = 0; slot < SharedMemory::slotCount; ++slot)
        if (!allowed[slot] && block.read(slot) != before[slot]) return slot;
    return std::nullopt;
}

}  // namespace corvane::testing
