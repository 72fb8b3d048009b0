#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include "simulations/elevator/elevator_slots.h"
#include "simulations/kit/simulation_model.h"

namespace corvane {

// A three-storey shaft with one cabin and three landing doors. The model is only physics
// and sensors: cabin and doors move while the learner's program drives their motors, with
// no interlock between them; hitting an end stop bounces back and starts the error signal.
class ElevatorModel final : public SimulationModel {
public:
    static constexpr Micros stepPeriod = std::chrono::milliseconds(16);

    // Cabin offsets in logical units, 0 at the top; index 0 is floor 1.
    static constexpr std::array<std::int64_t, elevator::floorCount> floorPositions{584, 292, 0};
    // The cabin's travel as the picture draws it: 2587 of the image's 3875 pixel rows, on the
    // 875-unit scene. Moves past it are refused, so the lowest offset reached is 584.
    static constexpr double cabinBottomLimit = 2587.0 * 875.0 / 3875.0;
    // A landing door's halves travel from 0 (closed) to this (fully open).
    static constexpr std::int64_t doorFullyOpenOffset = -40;
    // The error signal lasts while errorTicks has not passed this count.
    static constexpr std::int64_t errorSignalSteps = 10;

    explicit ElevatorModel(SharedMemory& memory);

    // One 16 ms motion step: cabin, floor sensors, doors, error signal, in that order.
    void step();
    // Cabin at floor 3, doors closed, no error; clears the block, then one step publishes
    // the sensors.
    void reset() override;

    std::int64_t cabinOffset() const { return m_cabinOffset; }
    // 0 closed ... -40 fully open; index 0 is floor 1.
    const std::array<std::int64_t, elevator::floorCount>& doorOffsets() const { return m_doorOffsets; }
    // Set while the error signal runs; the menu bar shows its error indicator then.
    bool errorActive() const { return m_errorActive; }
    std::int64_t errorTicks() const { return m_errorTicks; }
    // 1, 2 or 3 when the cabin stands at that floor, 0 between floors.
    int currentFloor() const;

protected:
    std::vector<SimTicker> createTickers() override;

private:
    void moveCabin();
    void publishFloorSensors();
    void moveDoors();
    void runErrorSignal();

    std::int64_t m_cabinOffset = 0;
    std::array<std::int64_t, elevator::floorCount> m_doorOffsets{};
    bool m_errorActive = false;
    std::int64_t m_errorTicks = 0;
};

}  // namespace corvane
