#include "simulations/self_driving/self_driving_model.h"

#include <algorithm>
#include <cmath>

#include "simulations/kit/round_even.h"
#include "simulations/self_driving/degrees.h"
#include "simulations/self_driving/self_driving_slots.h"

namespace corvane {
namespace {

// The heading is kept within ±360 degrees.
constexpr double fullTurn = 360.0;
// Driving straight, the car moves along heading + 90 (0 faces up, x axis to the right).
constexpr double headingToAxisAngle = 90.0;

}  // namespace

SelfDrivingModel::SelfDrivingModel(SharedMemory& memory, ImageMask mask)
    : SimulationModel(memory), m_lidar(std::move(mask)) {
    reset();
}

std::vector<SimTicker> SelfDrivingModel::createTickers() {
    return {SimTicker::fixed(stepPeriod, [this] { step(); })};
}

void SelfDrivingModel::step() {
    const std::int32_t drive = memory().read(self_driving::driveSlot);
    if (drive != 0) {
        const std::int32_t wanted = memory().read(self_driving::steeringSlot);
        m_steering = std::clamp(wanted, std::int32_t{self_driving::steeringMin},
                                std::int32_t{self_driving::steeringMax});
        const double sine = std::sin(radians(m_steering));
        m_turnRadius = m_steering != 0 ? wheelBase / sine : 0.0;
        // A new steering angle first builds its circle through the car's whole-unit centre
        // below; the heading turns from the next step on.
        if (m_steering == m_previousSteering) m_heading += drive > 0 ? sine : -sine;
        if (m_heading > fullTurn || m_heading < -fullTurn) m_heading = std::fmod(m_heading, fullTurn);
    }

    if (drive != 0 && m_steering != m_previousSteering) {
        const double h = radians(m_heading);
        m_turnCenterX = static_cast<double>(m_pivotX) - std::cos(h) * m_turnRadius;
        m_turnCenterY = static_cast<double>(m_pivotY) + m_turnRadius * std::sin(h);
    }

    if (drive != 0) {
        if (m_turnRadius != 0) {
            const double h = radians(m_heading);
            m_centerX = m_turnCenterX + std::cos(h) * m_turnRadius;
            m_centerY = m_turnCenterY - m_turnRadius * std::sin(h);
        } else {
            // One unit per step whatever the size of the drive value.
            const double direction = drive > 0 ? 1.0 : -1.0;
            const double h = radians(m_heading + headingToAxisAngle);
            m_centerX = m_centerX + std::cos(h) * direction;
            m_centerY = m_centerY - direction * std::sin(h);
        }
        placeFromCenter();
        memory().write(self_driving::collisionSlot, 0);
    }

    m_previousSteering = m_steering;
    scanLidar(drive);
}

void SelfDrivingModel::placeFromCenter() {
    m_carLeft = roundEven(m_centerX - static_cast<double>(centerOffsetX));
    m_carTop = roundEven(m_centerY - static_cast<double>(centerOffsetY));
    m_pivotX = m_carLeft + centerOffsetX;
    m_pivotY = m_carTop + centerOffsetY;
}

void SelfDrivingModel::scanLidar(std::int32_t drive) {
    m_lidar.scan(memory(), m_pivotX, m_pivotY, m_heading, drive, m_lidarLines);
}

void SelfDrivingModel::reset() {
    memory().clear();
    m_carLeft = startLeft;
    m_carTop = startTop;
    m_pivotX = startLeft + centerOffsetX;
    m_pivotY = startTop + centerOffsetY;
    m_centerX = static_cast<double>(m_pivotX);
    m_centerY = static_cast<double>(m_pivotY);
    m_heading = 0;
    m_steering = 0;
    m_previousSteering = 0;
    m_turnRadius = 0;
    m_turnCenterX = m_centerX;
    m_turnCenterY = m_centerY;
    // Fills the distance slots before the first frame; a standing car triggers no guard.
    scanLidar(self_driving::driveStop);
}

}  // namespace corvane
