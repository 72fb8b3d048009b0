#pragma once

#include <vector>

#include "simulations/kit/sim_ticker.h"

namespace corvane {

// Turns the irregular time between display frames into whole ticker steps, at a speed
// factor, making up at most a capped number of steps per ticker and frame.
class SimClock {
public:
    // Catch-up cap per ticker and frame for each started unit of speed.
    static constexpr int stepsPerSpeedUnit = 8;

    // The tickers are the model's own list, shared, not copied; it must outlive the clock
    // and must not change while advance() runs.
    explicit SimClock(std::vector<SimTicker>& tickers) : m_tickers(tickers) {}

    // Runs the steps that `elapsed` wall-clock time calls for; returns how many ran.
    int advance(Micros elapsed);
    // Drops every partial period owed (after a pause, after a restart).
    void resetPhase();

    double speed() const { return m_speed; }
    // Takes effect at the next advance; lags are kept.
    void setSpeed(double speed) { m_speed = speed; }

    // The cap of one ticker in one advance at the given speed.
    static int capFor(double speed);

private:
    std::vector<SimTicker>& m_tickers;
    double m_speed = 1.0;
};

}  // namespace corvane
