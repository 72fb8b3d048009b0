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

// The export's address, or null when kernel32 does not provide the symbol at all.
FARPROC optionalExport(const char* name) {
    return module() ? GetProcAddress(module(), name) : nullptr;
}

// Resolves a kernel32 export as a function of the given native signature. kernel32 always
// has these exports; a missing one means a broken system and is reported, not ignored.
template <typename Function>
Function lookup(const char* name) {
    const FARPROC address = optionalExport(name);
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

std::intptr_t getCurrentProcess() {
    using Function = std::intptr_t(WINAPI*)();
    static const Function function = lookup<Function>("GetCurrentProcess");
    return function();
}

IsWow64Process2 isWow64Process2() {
    using Function = std::int32_t(WINAPI*)(std::intptr_t, std::uint16_t*, std::uint16_t*);
    // Asked once: a system without the export does not grow one while we run.
    static const Function function = [] {
        const FARPROC address = optionalExport("IsWow64Process2");
        return address ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address)) : nullptr;
    }();
    if (function == nullptr) return nullptr;
    // The WINAPI calling convention is the default one on x64 and ARM64; on x86 the
    // pointer is handed out through a matching wrapper.
    return [](std::intptr_t process, std::uint16_t* processMachine, std::uint16_t* nativeMachine) {
        return function(process, processMachine, nativeMachine);
    };
}

}  // namespace corvane::kernel32

#endif
