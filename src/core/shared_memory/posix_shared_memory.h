#pragma once

#ifndef _WIN32

#include <memory>
#include <string>

#include "core/shared_memory/shared_memory.h"

namespace corvane {

// A block as a POSIX shared-memory object "/<name>", the Linux twin of a Windows file
// mapping. The object is never unlinked: a learner's program that keeps it open stays
// connected to the next run of the simulation, as it does on Windows.
class PosixSharedMemory final : public SharedMemory {
public:
    // Opens the object, creating it (mode 0600, 1024 zero bytes) when absent or still
    // empty; throws SharedMemoryException when it cannot be opened or is too small.
    // `name` must be plain (no "/", not empty).
    static std::unique_ptr<PosixSharedMemory> openOrCreate(const std::string& name);
    ~PosixSharedMemory() override;

protected:
    void release() override;

private:
    explicit PosixSharedMemory(void* view);

    void* m_view;
};

}  // namespace corvane

#endif
