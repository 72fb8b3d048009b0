#pragma once

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "core/shared_memory/shared_memory.h"

namespace corvane::testing {

// Writes hostile values into the slots a learner's program writes: the extremes, the
// small command values the models react to, and anything in between.
class RandomSlots {
public:
    explicit RandomSlots(std::uint32_t seed) : m_rng(seed) {}

    std::int32_t draw() {
        static constexpr std::int32_t interesting[] = {INT32_MIN, INT32_MIN + 1, -361, -61, -2, -1,
                                                       0,         1,             2,    3,   60,
                                                       61,        100,           360,  INT32_MAX - 1, INT32_MAX};
        std::uniform_int_distribution<int> pick(0, 2);
        if (pick(m_rng) == 0) {
            std::uniform_int_distribution<std::int64_t> any(INT32_MIN, INT32_MAX);
            return static_cast<std::int32_t>(any(m_rng));
        }
        std::uniform_int_distribution<std::size_t> index(0, std::size(interesting) - 1);
        return interesting[index(m_rng)];
    }

    void fill(SharedMemory& block, const std::vector<int>& slots) {
        for (int slot : slots) block.write(slot, draw());
    }

private:
    std::mt19937 m_rng;
};

}  // namespace corvane::testing
