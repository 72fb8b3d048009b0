/*
 * Keeps, for each chosen slot, a deque of value changes: the constructor maps slot numbers to
 * series once, record adds a sample only when a slot's value differs from its last one and trims
 * old samples from the front, and samples finds a slot through that map.
 */
#include "simulations/kit/inspector/slot_history.h"

namespace corvane {
namespace {

const std::deque<SlotHistory::Sample> noSamples;

}  // namespace

SlotHistory::SlotHistory(std::span<const int> slots) {
    m_index.fill(-1);
    for (const int slot : slots) {
        // Numbers outside the block and repeats are skipped, so a slot listed twice still gets one
        // series.
        if (slot < 0 || slot >= SharedMemory::slotCount || m_index[slot] >= 0) continue;
        m_index[slot] = static_cast<int>(m_series.size());
        m_series.push_back(Series{slot, {}});
    }
}

void SlotHistory::record(Micros at, const SharedMemory& memory) {
    m_latest = at;
    const Micros oldest = at - span;
    for (Series& series : m_series) {
        std::deque<Sample>& samples = series.samples;
        const std::int32_t value = memory.read(series.slot);
        if (samples.empty() || samples.back().value != value) samples.push_back(Sample{at, value});
        // Keep the last sample before the span: it is the value at the span's left edge.
        while (samples.size() >= 2 && samples[1].at <= oldest) samples.pop_front();
    }
}

void SlotHistory::clear() {
    for (Series& series : m_series) series.samples.clear();
    m_latest = Micros{0};
}

bool SlotHistory::remembers(int slot) const {
    return slot >= 0 && slot < SharedMemory::slotCount && m_index[slot] >= 0;
}

const std::deque<SlotHistory::Sample>& SlotHistory::samples(int slot) const {
    // A slot that is not remembered gets the shared empty deque, so the caller always receives a
    // valid reference.
    return remembers(slot) ? m_series[m_index[slot]].samples : noSamples;
}

}  // namespace corvane
