#include "simulations/room/room_model.h"

#include <algorithm>

#include "simulations/room/room_slots.h"

namespace corvane {

RoomModel::RoomModel(SharedMemory& memory) : SimulationModel(memory) { reset(); }

std::vector<SimTicker> RoomModel::createTickers() {
    // The clock steps them in this order within a frame: curtain and publishing first.
    return {SimTicker::fixed(stepPeriod, [this] { step(); }),
            SimTicker::fixed(climatePeriod, [this] { climateStep(); }),
            SimTicker::fixed(daylightPeriod, [this] { daylightStep(); })};
}

bool RoomModel::acOn() const { return memory().read(room::airConditionerSlot) == room::switchOn; }

bool RoomModel::lampOn() const { return memory().read(room::lampSlot) == room::switchOn; }

void RoomModel::step() {
    const std::int32_t command = memory().read(room::curtainMotorSlot);
    if (command == room::curtainUp && m_curtainOffset > curtainUpOffset)
        --m_curtainOffset;
    else if (command == room::curtainDown && m_curtainOffset < curtainDownOffset)
        ++m_curtainOffset;

    // The motor switches itself off in the step that reaches the end, or at once when the
    // curtain is already there; other values are left for the learner's program to see.
    const bool atEnd = (command == room::curtainUp && m_curtainOffset <= curtainUpOffset) ||
                       (command == room::curtainDown && m_curtainOffset >= curtainDownOffset);
    if (atEnd) memory().write(room::curtainMotorSlot, room::curtainStop);

    memory().write(room::temperatureSlot, m_temperature);
    memory().write(room::daylightSlot, m_lux);
}

void RoomModel::climateStep() {
    // The phase that counts is the one at the start of the step: a phase change starts
    // moving the temperature only in the next climate step.
    if (acOn()) {
        if (m_climatePhase == ClimatePhase::cooling) {
            // Cooling stops at 13; a slider-set 12 stays until the room warms again.
            if (m_temperature - 1 > minTemperature) --m_temperature;
        } else if (++m_climateTicks >= climateDelaySteps) {
            m_climatePhase = ClimatePhase::cooling;
            m_climateTicks = 0;
        }
    } else {
        if (m_climatePhase == ClimatePhase::warming) {
            if (m_temperature + 1 < maxTemperature) ++m_temperature;
        } else if (++m_climateTicks >= climateDelaySteps) {
            m_climatePhase = ClimatePhase::warming;
            m_climateTicks = 0;
        }
    }
}

void RoomModel::daylightStep() {
    if (m_daylightRising) {
        if (m_lux + 1 <= maxLux) ++m_lux;
        if (m_lux > maxLux - 1) m_daylightRising = false;
    } else {
        if (m_lux - 1 >= minLux) --m_lux;
        if (m_lux < minLux + 1) m_daylightRising = true;
    }
}

void RoomModel::setTemperature(std::int64_t value) {
    m_temperature = std::clamp(value, minTemperature, maxTemperature);
}

void RoomModel::setLux(std::int64_t value) { m_lux = std::clamp(value, minLux, maxLux); }

void RoomModel::reset() {
    m_temperature = initialTemperature;
    m_lux = minLux;
    m_curtainOffset = curtainDownOffset;
    m_climatePhase = ClimatePhase::cooling;
    m_climateTicks = 0;
    m_daylightRising = true;
    memory().clear();
    // The sensors are readable before the first step runs.
    memory().write(room::temperatureSlot, m_temperature);
    memory().write(room::daylightSlot, m_lux);
}

}  // namespace corvane
