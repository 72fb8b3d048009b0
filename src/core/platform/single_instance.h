#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace corvane {

// At most one process per user runs a given simulation: two windows of one simulation
// would fight over the same block. The guard is a named marker, never waited on. On
// Windows it is the mutex "Local\corvane_<id>"; on Linux an exclusive flock on
// "corvane_<id>.lock" in the user's runtime folder. Either way the system frees it when
// the holding process dies, and no child process inherits it.
class SingleInstance {
public:
    // "Local\corvane_" followed by the id.
    static std::string mutexName(std::string_view id);
    // True while some process (this one included) holds the guard of `id`.
    static bool isRunning(std::string_view id);
    // The guard, or nothing when another holder exists or the guard cannot be made. Of
    // several processes asking at the same moment, exactly one gets it.
    static std::unique_ptr<SingleInstance> tryAcquire(std::string_view id);

    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Frees the guard; later calls do nothing.
    void release();

private:
    explicit SingleInstance(std::intptr_t handle) : m_handle(handle) {}

    // The mutex handle on Windows, the locked descriptor on Linux.
    std::intptr_t m_handle;
    bool m_released = false;
};

}  // namespace corvane
