#pragma once

#include <cstdint>
#include <vector>

#include "simulations/kit/image_mask.h"
#include "simulations/kit/simulation_model.h"
#include "simulations/self_driving/lidar.h"

namespace corvane {

// A small car on a track seen from above, driven and steered by the learner's program,
// with a lidar that measures the distance to the track's lines in 181 directions. All
// positions are logical units of the 681 × 807 scene, y growing downwards.
class SelfDrivingModel final : public SimulationModel {
public:
    static constexpr Micros stepPeriod{31'000};
    // The car's picture is drawn from its top-left corner; its centre lies this far in.
    static constexpr std::int64_t centerOffsetX = 38;
    static constexpr std::int64_t centerOffsetY = 39;
    static constexpr std::int64_t startLeft = 454;
    static constexpr std::int64_t startTop = 494;
    // The turning circle's radius is wheelBase ÷ sin(steering).
    static constexpr double wheelBase = 35.0;

    // Throws std::invalid_argument unless the mask is 681 × 807.
    SelfDrivingModel(SharedMemory& memory, ImageMask mask);

    // Every 31 ms: takes drive and steering, moves the car, then scans.
    void step();
    void reset() override;

    const ImageMask& mask() const { return m_lidar.mask(); }
    // Top-left corner of the car's picture.
    std::int64_t carLeft() const { return m_carLeft; }
    std::int64_t carTop() const { return m_carTop; }
    // Exact position of the car's centre.
    double centerX() const { return m_centerX; }
    double centerY() const { return m_centerY; }
    // The centre in whole units, where every lidar ray starts.
    std::int64_t pivotX() const { return m_pivotX; }
    std::int64_t pivotY() const { return m_pivotY; }
    // Degrees; 0 faces up the screen, positive turns counter-clockwise; within ±360.
    double heading() const { return m_heading; }
    // Degrees, −60…60, positive left: the angle taken in the last step the car was driven.
    double steering() const { return m_steering; }
    double previousSteering() const { return m_previousSteering; }
    // Signed radius of the turning circle; 0 while driving straight.
    double turnRadius() const { return m_turnRadius; }
    double turnCenterX() const { return m_turnCenterX; }
    double turnCenterY() const { return m_turnCenterY; }
    // The rays to draw, rebuilt by every scan.
    const std::vector<LidarLine>& lidarLines() const { return m_lidarLines; }

protected:
    std::vector<SimTicker> createTickers() override;

private:
    void placeFromCenter();
    void scanLidar(std::int32_t drive);

    Lidar m_lidar;
    std::int64_t m_carLeft = 0;
    std::int64_t m_carTop = 0;
    double m_centerX = 0;
    double m_centerY = 0;
    std::int64_t m_pivotX = 0;
    std::int64_t m_pivotY = 0;
    double m_heading = 0;
    double m_steering = 0;
    double m_previousSteering = 0;
    double m_turnRadius = 0;
    double m_turnCenterX = 0;
    double m_turnCenterY = 0;
    std::vector<LidarLine> m_lidarLines;
};

}  // namespace corvane
