#include <benchmark/benchmark.h>

#include <vector>

#include "simulations/kit/sim_clock.h"

using namespace corvane;
using namespace std::chrono_literals;

// The room's three tickers (16, 100, 100 ms) with empty steps: the clock's own cost per
// frame at each speed, with the catch-up cap reached at speed 10 after a stall.
static void BM_ClockAdvanceRoomTickers(benchmark::State& state) {
    const double speed = static_cast<double>(state.range(0)) / 4.0;
    const Micros frame{state.range(1)};
    std::vector<SimTicker> tickers{SimTicker::fixed(16ms, [] {}), SimTicker::fixed(100ms, [] {}),
                                   SimTicker::fixed(100ms, [] {})};
    SimClock clock(tickers);
    clock.setSpeed(speed);
    for (auto _ : state) benchmark::DoNotOptimize(clock.advance(frame));
}
// {speed × 4, frame µs}: speed 1 at 60 Hz, speed 10 at 60 Hz, speed 10 after a 2 s stall.
BENCHMARK(BM_ClockAdvanceRoomTickers)->Args({4, 16667})->Args({40, 16667})->Args({40, 2000000});
