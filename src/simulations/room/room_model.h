#pragma once

#include <cstdint>
#include <vector>

#include "simulations/kit/simulation_model.h"

namespace corvane {

// A smart room: lamp, air conditioner, motorised curtain, and the slow processes of its
// temperature and daylight. The learner's program switches and drives through the block;
// the panel's sliders set temperature and daylight directly.
class RoomModel final : public SimulationModel {
public:
    static constexpr Micros stepPeriod{16'000};
    static constexpr Micros climatePeriod{100'000};
    static constexpr Micros daylightPeriod{100'000};

    static constexpr std::int64_t minTemperature = 12;
    static constexpr std::int64_t maxTemperature = 45;
    static constexpr std::int64_t initialTemperature = 24;
    static constexpr std::int64_t minLux = 20;
    static constexpr std::int64_t maxLux = 1000;
    // Fully down; the scene draws the curtain at this vertical offset.
    static constexpr std::int64_t curtainDownOffset = 0;
    // Fully up, 277 logical units above fully down.
    static constexpr std::int64_t curtainUpOffset = -277;
    // Climate steps the room waits before it follows a switched air conditioner.
    static constexpr std::int64_t climateDelaySteps = 10;

    // Which way the climate is going; it follows the air conditioner only after a delay.
    enum class ClimatePhase : std::int64_t { cooling = 0, warming = 1 };

    explicit RoomModel(SharedMemory& memory);

    // Every 16 ms: moves the curtain one unit and publishes temperature and daylight.
    void step();
    // Every 100 ms: the temperature follows the air conditioner's phase.
    void climateStep();
    // Every 100 ms: the daylight sweeps up and down between its limits.
    void daylightStep();
    void reset() override;

    // The panel's sliders; clamped, published by the next step().
    void setTemperature(std::int64_t value);
    void setLux(std::int64_t value);

    std::int64_t temperature() const { return m_temperature; }
    std::int64_t lux() const { return m_lux; }
    std::int64_t curtainOffset() const { return m_curtainOffset; }
    ClimatePhase climatePhase() const { return m_climatePhase; }
    std::int64_t climateTicks() const { return m_climateTicks; }
    bool daylightRising() const { return m_daylightRising; }
    // Read from the block at each call: the learner's program may switch at any time.
    bool acOn() const;
    bool lampOn() const;

protected:
    std::vector<SimTicker> createTickers() override;

private:
    std::int64_t m_temperature = initialTemperature;
    std::int64_t m_lux = minLux;
    std::int64_t m_curtainOffset = curtainDownOffset;
    ClimatePhase m_climatePhase = ClimatePhase::cooling;
    std::int64_t m_climateTicks = 0;
    bool m_daylightRising = true;
};

}  // namespace corvane
