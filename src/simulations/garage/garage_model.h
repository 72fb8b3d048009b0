#pragma once

#include <chrono>
#include <cstdint>

#include "simulations/garage/garage_slots.h"
#include "simulations/kit/simulation_model.h"

namespace corvane {

// A colour with 8-bit components, kept free of any toolkit type.
struct Rgba8 {
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 255;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

// A motorised garage door with a ceiling lamp and a coloured warning light. The door moves
// two units per step while the learner's program drives the motor; the lamp and the light
// are read straight from their slots whenever asked.
class GarageModel final : public SimulationModel {
public:
    static constexpr Micros stepPeriod = std::chrono::milliseconds(31);

    // Door offsets in logical units: 0 closed, negative values raise the door.
    static constexpr std::int64_t doorStride = 2;
    // The nominal fully open offset; the end tests happen before the move, so the door
    // actually stops one stride beyond each end (-426 open, +2 closed).
    static constexpr std::int64_t doorOpenOffset = -424;
    static constexpr int warningAlpha = 120;

    explicit GarageModel(SharedMemory& memory);

    // One 31 ms motion step: the door moves if asked and not at its end, then the closed
    // percentage is published.
    void step();
    // Door closed; clears the block, then one step publishes the closed percentage.
    void reset() override;

    // Between -426 and +2, always even.
    std::int64_t doorOffset() const { return m_doorOffset; }
    // 100 closed ... 0 fully open, halves away from zero.
    int closedPercent() const;
    bool lampOn() const;
    bool warningOn() const;
    // The warning slots clamped to 0-255, with alpha 120.
    Rgba8 warningColor() const;

protected:
    std::vector<SimTicker> createTickers() override;

private:
    std::int64_t m_doorOffset = 0;
};

}  // namespace corvane
