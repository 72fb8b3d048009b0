/*
 * A stop flag guarded by a mutex; stop() sets it and its condition variable wakes every thread
 * waiting in sleepFor.
 */
#include "stop_signal.h"

namespace corvane::host {

void StopSignal::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_wake.notify_all();
}

bool StopSignal::stopped() const {
    std::lock_guard lock(m_mutex);
    return m_stopped;
}

bool StopSignal::sleepFor(std::chrono::milliseconds duration) {
    std::unique_lock lock(m_mutex);
    // The predicate is also checked before waiting, so a sleep that starts after stop() returns
    // false at once.
    return !m_wake.wait_for(lock, duration, [this] { return m_stopped; });
}

}  // namespace corvane::host
