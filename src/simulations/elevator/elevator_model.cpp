#include "simulations/elevator/elevator_model.h"

namespace corvane {

using namespace elevator;

namespace {

constexpr std::int32_t command(CabinCommand c) { return static_cast<std::int32_t>(c); }
constexpr std::int32_t command(DoorCommand c) { return static_cast<std::int32_t>(c); }

}  // namespace

ElevatorModel::ElevatorModel(SharedMemory& memory) : SimulationModel(memory) { reset(); }

std::vector<SimTicker> ElevatorModel::createTickers() {
    return {SimTicker::fixed(stepPeriod, [this] { step(); })};
}

int ElevatorModel::currentFloor() const {
    if (m_cabinOffset == floorPositions[2]) return 3;
    // Floors 1 and 2 tolerate one unit either side; floor 2 is tested first.
    for (int floor : {2, 1}) {
        const std::int64_t distance = m_cabinOffset - floorPositions[floor - 1];
        if (distance >= -1 && distance <= 1) return floor;
    }
    return 0;
}

void ElevatorModel::step() {
    moveCabin();
    publishFloorSensors();
    moveDoors();
    runErrorSignal();
}

void ElevatorModel::reset() {
    m_cabinOffset = 0;
    m_doorOffsets = {};
    m_errorActive = false;
    m_errorTicks = 0;
    memory().clear();
    step();
}

// An end stop pushes the cabin one unit back instead of letting it through, so a motor
// held against the end makes it bounce and keeps raising the error.
void ElevatorModel::moveCabin() {
    const std::int32_t motor = memory().read(cabinMotor);
    const std::int64_t old = m_cabinOffset;
    if (motor == command(CabinCommand::up)) {
        m_cabinOffset = old - 1;
        if (m_cabinOffset < 0) {
            m_cabinOffset = old + 1;
            m_errorActive = true;
        }
    } else if (motor == command(CabinCommand::down)) {
        m_cabinOffset = old + 1;
        if (static_cast<double>(m_cabinOffset) > cabinBottomLimit) {
            m_cabinOffset = old - 1;
            m_errorActive = true;
        }
    }
}

void ElevatorModel::publishFloorSensors() {
    const int floor = currentFloor();
    for (int i = 0; i < floorCount; ++i) memory().write(floorSlots[i].cabinHere, floor == i + 1 ? 1 : 0);
}

void ElevatorModel::moveDoors() {
    for (int i = 0; i < floorCount; ++i) {
        const FloorSlots& slots = floorSlots[i];
        std::int64_t& offset = m_doorOffsets[i];
        const std::int32_t motor = memory().read(slots.doorMotor);
        const std::int64_t old = offset;
        if (motor == command(DoorCommand::open)) {
            offset = old - 1;
            if (offset < doorFullyOpenOffset) {
                offset = old + 1;
                m_errorActive = true;
            }
        } else if (motor == command(DoorCommand::close)) {
            offset = old + 1;
            if (offset > 0) {
                offset = old - 1;
                m_errorActive = true;
            }
        }
        memory().write(slots.doorNotClosed, offset < 0 ? 1 : 0);
        memory().write(slots.doorFullyOpen, offset <= doorFullyOpenOffset ? 1 : 0);
    }
}

// Raising the error only sets the flag, so hits during a running signal do not lengthen it.
void ElevatorModel::runErrorSignal() {
    if (m_errorActive) {
        ++m_errorTicks;
        memory().write(errorSignal, 1);
    }
    if (m_errorTicks > errorSignalSteps) {
        m_errorActive = false;
        m_errorTicks = 0;
        memory().write(errorSignal, 0);
    }
}

}  // namespace corvane
