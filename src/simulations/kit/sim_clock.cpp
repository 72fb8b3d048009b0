/*
 * Turns elapsed frame time into whole ticker steps. advance scales the time by the speed, adds it
 * to each ticker's lag and steps while a full period is owed, up to capFor's limit. resetPhase
 * zeroes every lag.
 */
#include "simulations/kit/sim_clock.h"

#include <cassert>
#include <cmath>

namespace corvane {

// Every started unit of speed adds eight steps: speed 2.5 gives 8 × 3 = 24, and any speed below 1
// gives 8.
int SimClock::capFor(double speed) {
    if (speed < 1.0) return stepsPerSpeedUnit;
    return stepsPerSpeedUnit * static_cast<int>(std::ceil(speed));
}

int SimClock::advance(Micros elapsed) {
    // At speed 0.5, 16000 µs elapsed becomes 8000 µs added to each ticker's lag.
    const Micros scaled{std::llround(static_cast<double>(elapsed.count()) * m_speed)};
    const int cap = capFor(m_speed);
    [[maybe_unused]] const auto tickerCount = m_tickers.size();
    int total = 0;
    for (auto& ticker : m_tickers) {
        const Micros period = ticker.period();
        if (period <= Micros{0}) continue;
        ticker.lag += scaled;
        int steps = 0;
        while (ticker.lag >= period && steps < cap) {
            ticker.lag -= period;
            ticker.step();
            ++steps;
        }
        // Time beyond the cap is dropped, never carried into the next frame.
        if (ticker.lag >= period) ticker.lag = Micros{0};
        total += steps;
    }
    assert(m_tickers.size() == tickerCount && "tickers changed during advance");
    return total;
}

void SimClock::resetPhase() {
    for (auto& ticker : m_tickers) ticker.lag = Micros{0};
}

}  // namespace corvane
