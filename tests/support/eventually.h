#pragma once

#include <QElapsedTimer>
#include <QTest>

namespace corvane::testing {

// Polls `condition` every 10 ms, serving the event loop in between, until it holds or
// `limitMs` has passed: a minute by default, as a window may first read large pictures on a
// loaded machine. Returns whether it held.
template <class Condition>
bool eventually(Condition condition, int limitMs = 60'000) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < limitMs) {
        if (condition()) return true;
        QTest::qWait(10);
    }
    return condition();
}

}  // namespace corvane::testing
