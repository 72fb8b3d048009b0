#pragma once

#ifdef _WIN32

#include <cstdint>
#include <memory>
#include <string>

#include "core/shared_memory/shared_memory.h"

namespace corvane {

// A block as a named file mapping backed by the paging file. The object owns the mapping
// handle and the view and releases both exactly once.
class Win32SharedMemory final : public SharedMemory {
public:
    // Opens the mapping another program (such as the learner's, started first) created and
    // uses what it holds; creates a zero-filled one only when none exists. Throws
    // SharedMemoryException when neither works or the view cannot be mapped.
    // `name` must be plain (no "/", not empty).
    static std::unique_ptr<Win32SharedMemory> openOrCreate(const std::string& name);
    ~Win32SharedMemory() override;

protected:
    void release() override;

private:
    Win32SharedMemory(std::intptr_t mapping, void* view);

    std::intptr_t m_mapping;
    void* m_view;
};

}  // namespace corvane

#endif
