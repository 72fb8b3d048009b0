#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <span>

#include "core/shared_memory/shared_memory.h"
#include "simulations/kit/sim_ticker.h"

namespace corvane {

// What chosen slots of a block held over the last stretch of simulated time, for the slot
// inspector's plot. It keeps changes only, one sample each time a slot's value differs from
// the one before, so a lamp that sits at 0 costs one sample however long it sits; a sensor
// renewed on every step costs one sample per step at most. Samples older than the span are
// dropped, except the newest of them: it says what the slot held when the span began.
class SlotHistory {
public:
    // What the plot shows; longer ago is forgotten.
    static constexpr Micros span{30'000'000};

    struct Sample {
        Micros at;
        std::int32_t value;
    };

    // `slots` are the slot numbers worth remembering; numbers outside the block are ignored.
    explicit SlotHistory(std::span<const int> slots);

    // Reads the remembered slots at simulated time `at` (never earlier than the last call's).
    void record(Micros at, const SharedMemory& memory);
    // Forgets everything, as for a new start.
    void clear();

    bool remembers(int slot) const;
    // Oldest first; empty for a slot not remembered or not yet recorded.
    const std::deque<Sample>& samples(int slot) const;
    // The time of the last record, or zero before the first.
    Micros latest() const { return m_latest; }

private:
    struct Series {
        int slot;
        std::deque<Sample> samples;
    };

    // Index into m_series per slot number, or -1.
    std::array<int, SharedMemory::slotCount> m_index;
    std::deque<Series> m_series;
    Micros m_latest{0};
};

}  // namespace corvane
