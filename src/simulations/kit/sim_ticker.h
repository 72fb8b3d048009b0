#pragma once

#include <chrono>
#include <functional>

namespace corvane {

using Micros = std::chrono::microseconds;

// One of a model's fixed-period step functions. The clock owes it `lag` and pays it back
// in whole periods.
struct SimTicker {
    // Read at every advance; zero or less disables the ticker for that advance.
    std::function<Micros()> period;
    std::function<void()> step;
    // Time owed to this ticker and not yet stepped.
    Micros lag{0};

    static SimTicker fixed(Micros period, std::function<void()> step) {
        return SimTicker{[period] { return period; }, std::move(step), Micros{0}};
    }
};

}  // namespace corvane
