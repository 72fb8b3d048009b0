#pragma once

#include <QElapsedTimer>
#include <QTest>

namespace corvane::testing {

// Polls `condition` every `pollMs`, serving the event loop in between, until it holds or
// `limitMs` has passed: a minute by default, as a window may first read large pictures on a
// loaded machine. Returns whether it held.
template <class Condition>
bool eventually(Condition condition, int limitMs = 60'000, int pollMs = 10) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < limitMs) {
        if (condition()) return true;
        QTest::qWait(pollMs);
    }
    return condition();
}

}  // namespace corvane::testing
