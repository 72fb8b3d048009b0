/*
 * Simulates the door on a fixed-period ticker. Each step reads the motor slot, moves the door
 * offset one stride and publishes the closed percentage; the lamp and warning accessors read their
 * slots on demand. Reset clears the memory and steps once, so the percentage is published straight
 * away.
 */
#include "simulations/garage/garage_model.h"

#include <algorithm>
#include <cmath>

namespace corvane {

using namespace garage;

namespace {

constexpr std::int32_t command(DoorCommand c) { return static_cast<std::int32_t>(c); }

// Keeps learner values in colour range: 300 gives 255 and -5 gives 0.
int colourComponent(std::int32_t value) { return static_cast<int>(std::clamp<std::int32_t>(value, 0, 255)); }

}  // namespace

GarageModel::GarageModel(SharedMemory& memory) : SimulationModel(memory) { reset(); }

std::vector<SimTicker> GarageModel::createTickers() {
    return {SimTicker::fixed(stepPeriod, [this] { step(); })};
}

void GarageModel::step() {
    const std::int32_t motor = memory().read(doorMotor);
    if (motor == command(DoorCommand::open) && m_doorOffset >= doorOpenOffset)
        m_doorOffset -= doorStride;
    else if (motor == command(DoorCommand::close) && m_doorOffset <= 0)
        m_doorOffset += doorStride;
    memory().write(doorClosedPercent, closedPercent());
}

void GarageModel::reset() {
    m_doorOffset = 0;
    memory().clear();
    step();
}

int GarageModel::closedPercent() const {
    // Example: offset -212 is 212 from the open end, so 212 / 424 × 100 = 50; offset 0 gives 100
    // and -424 gives 0.
    const double travelled = std::abs(static_cast<double>(m_doorOffset - doorOpenOffset));
    return static_cast<int>(std::lround(travelled / static_cast<double>(-doorOpenOffset) * 100.0));
}

bool GarageModel::lampOn() const { return memory().read(lamp) == 1; }

bool GarageModel::warningOn() const { return memory().read(warningSwitch) == 1; }

Rgba8 GarageModel::warningColor() const {
    return {colourComponent(memory().read(warningRed)), colourComponent(memory().read(warningGreen)),
            colourComponent(memory().read(warningBlue)), warningAlpha};
}

}  // namespace corvane
