#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace corvane::testing {

// The test and its peer processes talk through slots of a control block: the test moves
// the stage in slot 0 forward, each peer reports in the slot it was given.
namespace control {
inline constexpr int stage = 0;
// guard mode: what the peer reports.
inline constexpr int waiting = 9;
inline constexpr int won = 1;
inline constexpr int refused = 2;
inline constexpr int released = 3;
// serve mode: the slot of the data block the peer reads back after the test wrote it.
inline constexpr int echoedSlot = 200;
}  // namespace control

// The values a serving peer fills its block with: all bit patterns matter, negatives too.
inline std::int32_t patternValue(int slot) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(slot) * 2654435761u ^ 0x5A5A5A5Au);
}

// Polls until `done` holds; false after `limit`. Peers spin without sleeping when they
// must react at the same instant.
inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30),
                      bool spin = false) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        if (spin)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace corvane::testing
