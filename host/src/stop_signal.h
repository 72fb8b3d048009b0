#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace corvane::host {

// Ends the injected delays and stalls early when the host is asked to stop, so shutting
// down never waits out a stall that a test scheduled for many seconds.
class StopSignal {
public:
    void stop();
    bool stopped() const;
    // Sleeps for `duration` unless stop() comes first; false when stop() cut it short.
    bool sleepFor(std::chrono::milliseconds duration);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopped = false;
};

}  // namespace corvane::host
