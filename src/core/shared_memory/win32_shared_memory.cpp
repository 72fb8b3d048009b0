#include "core/shared_memory/win32_shared_memory.h"

#ifdef _WIN32

#include "core/platform/kernel32.h"
#include "core/platform/object_name.h"
#include "core/platform/wide_string.h"

namespace corvane {
namespace {

std::intptr_t openOrCreateMapping(const std::string& name) {
    return withWideString(name, [](const char16_t* wide) {
        const std::intptr_t existing = kernel32::openFileMappingW(kernel32::fileMapAllAccess, 0, wide);
        if (existing != 0) return existing;
        // When another process creates the same name in between, this returns its mapping.
        return kernel32::createFileMappingW(kernel32::invalidHandleValue, nullptr, kernel32::pageReadWrite, 0,
                                            static_cast<std::uint32_t>(SharedMemory::byteSize), wide);
    });
}

}  // namespace

std::unique_ptr<Win32SharedMemory> Win32SharedMemory::openOrCreate(const std::string& name) {
    requirePlainObjectName(name);
    const std::intptr_t mapping = openOrCreateMapping(name);
    if (mapping == 0) throw SharedMemoryException::notCreated(name);

    // A mapping that another program created smaller than a block cannot give a view of
    // the whole block; no handle may stay open after that refusal.
    void* view = kernel32::mapViewOfFile(mapping, kernel32::fileMapAllAccess, 0, 0, byteSize);
    if (view == nullptr) {
        kernel32::closeHandle(mapping);
        throw SharedMemoryException::notMapped(name);
    }
    return std::unique_ptr<Win32SharedMemory>(new Win32SharedMemory(mapping, view));
}

Win32SharedMemory::Win32SharedMemory(std::intptr_t mapping, void* view) : m_mapping(mapping), m_view(view) {
    // Views start on allocation-granularity boundaries, so every slot is 4-byte aligned.
    attach(static_cast<std::int32_t*>(view));
}

Win32SharedMemory::~Win32SharedMemory() { close(); }

void Win32SharedMemory::release() {
    kernel32::unmapViewOfFile(m_view);
    kernel32::closeHandle(m_mapping);
}

}  // namespace corvane

#endif
