#include "core/platform/kernel32.h"

#ifdef _WIN32

#include <windows.h>

#include <stdexcept>
#include <string>

namespace corvane::kernel32 {
namespace {

HMODULE module() {
    static const HMODULE loaded = LoadLibraryW(L"kernel32.dll");
    return loaded;
}

// Resolves a kernel32 export as a function of the given native signature. kernel32 always
// has these exports; a missing one means a broken system and is reported, not ignored.
template <typename Function>
Function lookup(const char* name) {
    const FARPROC address = module() ? GetProcAddress(module(), name) : nullptr;
    if (address == nullptr) throw std::runtime_error(std::string("kernel32.dll has no ") + name);
    // Through the generic function type: GetProcAddress cannot know the real signature.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

}  // namespace

std::intptr_t openFileMappingW(std::uint32_t access, std::int32_t inherit, const char16_t* name) {
    using Function = std::intptr_t(WINAPI*)(std::uint32_t, std::int32_t, const char16_t*);
    static const Function function = lookup<Function>("OpenFileMappingW");
    return function(access, inherit, name);
}

std::intptr_t createFileMappingW(std::intptr_t file, void* securityAttributes, std::uint32_t protection,
                                 std::uint32_t sizeHigh, std::uint32_t sizeLow, const char16_t* name) {
    using Function =
        std::intptr_t(WINAPI*)(std::intptr_t, void*, std::uint32_t, std::uint32_t, std::uint32_t, const char16_t*);
    static const Function function = lookup<Function>("CreateFileMappingW");
    return function(file, securityAttributes, protection, sizeHigh, sizeLow, name);
}

void* mapViewOfFile(std::intptr_t mapping, std::uint32_t access, std::uint32_t offsetHigh,
                    std::uint32_t offsetLow, std::uintptr_t byteCount) {
    using Function = void*(WINAPI*)(std::intptr_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uintptr_t);
    static const Function function = lookup<Function>("MapViewOfFile");
    return function(mapping, access, offsetHigh, offsetLow, byteCount);
}

std::int32_t unmapViewOfFile(void* view) {
    using Function = std::int32_t(WINAPI*)(void*);
    static const Function function = lookup<Function>("UnmapViewOfFile");
    return function(view);
}

std::int32_t closeHandle(std::intptr_t handle) {
    using Function = std::int32_t(WINAPI*)(std::intptr_t);
    static const Function function = lookup<Function>("CloseHandle");
    return function(handle);
}

std::intptr_t openMutexW(std::uint32_t access, std::int32_t inherit, const char16_t* name) {
    using Function = std::intptr_t(WINAPI*)(std::uint32_t, std::int32_t, const char16_t*);
    static const Function function = lookup<Function>("OpenMutexW");
    return function(access, inherit, name);
}

std::intptr_t createMutexW(void* securityAttributes, std::int32_t initialOwner, const char16_t* name) {
    using Function = std::intptr_t(WINAPI*)(void*, std::int32_t, const char16_t*);
    static const Function function = lookup<Function>("CreateMutexW");
    return function(securityAttributes, initialOwner, name);
}

std::uint32_t lastError() { return GetLastError(); }

}  // namespace corvane::kernel32

#endif
