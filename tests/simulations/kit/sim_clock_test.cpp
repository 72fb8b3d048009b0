/*
 * Checks SimClock, which turns elapsed time, scaled by a speed, into steps of its tickers. Each
 * ticker keeps the time it is owed in lag, steps once per whole period owed and keeps the
 * remainder; the steps one advance may run are capped per speed, and time beyond the cap is
 * dropped rather than replayed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulations/kit/sim_clock.h"

using namespace corvane;
using namespace std::chrono_literals;

namespace {

// The tickers' lambdas capture this, so a Counted must stay where it was built; copying or moving
// it would leave them counting into the old object.
struct Counted {
    std::vector<SimTicker> tickers;
    std::vector<int> counts;

    explicit Counted(std::vector<Micros> periods) : counts(periods.size(), 0) {
        for (std::size_t i = 0; i < periods.size(); ++i)
            tickers.push_back(SimTicker::fixed(periods[i], [this, i] { ++counts[i]; }));
    }
};

}  // namespace

TEST(SimClock, GarageTickerCarriesPartialPeriods) {
    Counted c({31ms});
    SimClock clock(c.tickers);
    EXPECT_EQ(clock.advance(16ms), 0);
    // 16 ms owes less than one 31 ms period; the second 16 ms makes 32, one step, and 1 ms stays
    // owed.
    EXPECT_EQ(clock.advance(16ms), 1);
    EXPECT_EQ(c.tickers[0].lag, 1ms);
}

TEST(SimClock, SpeedScalesElapsedTime) {
    Counted c({16ms});
    SimClock clock(c.tickers);
    clock.setSpeed(10.0);
    // 17 ms at 10× is 170 ms: ten 16 ms steps use 160, leaving 10.
    EXPECT_EQ(clock.advance(17ms), 10);
    EXPECT_EQ(c.tickers[0].lag, 10ms);

    Counted slow({16ms, 100ms});
    SimClock slowClock(slow.tickers);
    slowClock.setSpeed(0.25);
    slowClock.advance(100ms);
    EXPECT_EQ(slow.tickers[0].lag, 9ms);  // 25 ms owed, one 16 ms step paid
    // At 0.25× the 100 ms ticker is owed 25 ms, under one period, so it does not step.
    EXPECT_EQ(slow.tickers[1].lag, 25ms);
}

TEST(SimClock, ScaledTimeRoundsHalvesAwayFromZero) {
    Counted c({1000ms});
    SimClock clock(c.tickers);
    clock.setSpeed(1.5);
    clock.advance(Micros{1});  // 1.5 µs -> 2 µs
    EXPECT_EQ(c.tickers[0].lag, Micros{2});
    clock.setSpeed(0.25);
    clock.advance(Micros{2});  // 0.5 µs -> 1 µs
    EXPECT_EQ(c.tickers[0].lag, Micros{3});
}

TEST(SimClock, CapPerSpeed) {
    const std::vector<std::pair<double, int>> table = {
        {0.25, 8}, {0.5, 8}, {1.0, 8}, {1.5, 16}, {2.0, 16}, {3.0, 24},
        {4.0, 32}, {6.0, 48}, {8.0, 64}, {10.0, 80}};
    // Every row equals eight times the speed rounded up to a whole number: 1.5 rounds to 2, giving
    // 16.
    for (const auto& [speed, cap] : table) EXPECT_EQ(SimClock::capFor(speed), cap) << speed;
}

TEST(SimClock, StallBeyondTheCapIsDropped) {
    for (const auto& [speed, steps] : std::vector<std::pair<double, int>>{{1.0, 8}, {4.0, 32}}) {
        Counted c({16ms});
        SimClock clock(c.tickers);
        clock.setSpeed(speed);
        // 2000 ms owes 125 steps of 16 ms at 1× and 500 at 4×, but only the cap runs and lag ends
        // at 0, so the excess is not carried over.
        EXPECT_EQ(clock.advance(2000ms), steps) << speed;
        EXPECT_EQ(c.tickers[0].lag, 0ms) << speed;
    }
}

TEST(SimClock, DisabledTickerNeitherStepsNorOwes) {
    std::vector<SimTicker> tickers;
    int steps = 0;
    Micros period = 0ms;
    // A ticker whose period function gives 0 or less is disabled: it never steps and its lag stays
    // at the 5 ms it started with.
    tickers.push_back(SimTicker{[&] { return period; }, [&] { ++steps; }, 5ms});
    SimClock clock(tickers);
    EXPECT_EQ(clock.advance(100ms), 0);
    EXPECT_EQ(tickers[0].lag, 5ms);
    period = -1ms;
    EXPECT_EQ(clock.advance(100ms), 0);
    EXPECT_EQ(steps, 0);
}

TEST(SimClock, TickersStepInListOrder) {
    std::string order;
    std::vector<SimTicker> tickers;
    tickers.push_back(SimTicker::fixed(16ms, [&] { order += 's'; }));
    tickers.push_back(SimTicker::fixed(100ms, [&] { order += 'c'; }));
    tickers.push_back(SimTicker::fixed(100ms, [&] { order += 'd'; }));
    SimClock clock(tickers);
    // 100 ms gives the 16 ms ticker six steps with 4 ms left and each 100 ms ticker one; all of
    // the first ticker's steps run before the next ticker's.
    EXPECT_EQ(clock.advance(100ms), 8);
    EXPECT_EQ(order, "ssssss" "c" "d");
}

TEST(SimClock, ResetPhaseDropsOwedTime) {
    Counted c({31ms, 16ms});
    SimClock clock(c.tickers);
    clock.advance(20ms);
    clock.resetPhase();
    EXPECT_EQ(c.tickers[0].lag, 0ms);
    EXPECT_EQ(c.tickers[1].lag, 0ms);
    // After 20 ms the lags were 20 and 4 ms; with both zeroed, the next 20 ms reaches the 16 ms
    // period but not the 31 ms one.
    EXPECT_EQ(clock.advance(20ms), 1);  // only the 16 ms ticker is due again
}
