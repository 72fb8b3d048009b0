#pragma once

// The few kernel32 functions the block, the guard and the architecture detection use,
// Windows only. The DLL is loaded once, on first use, and each function is looked up by name
// the first time it is called.
#ifdef _WIN32

#include <cstdint>

namespace corvane::kernel32 {

// Access and protection values the callers pass; named here so each appears once.
inline constexpr std::uint32_t fileMapAllAccess = 0xF001F;
inline constexpr std::uint32_t pageReadWrite = 4;
inline constexpr std::uint32_t synchronize = 0x100000;
// The paging file as the backing "file" of a mapping.
inline constexpr std::intptr_t invalidHandleValue = -1;
inline constexpr std::uint32_t errorAlreadyExists = 183;

std::intptr_t openFileMappingW(std::uint32_t access, std::int32_t inherit, const char16_t* name);
std::intptr_t createFileMappingW(std::intptr_t file, void* securityAttributes, std::uint32_t protection,
                                 std::uint32_t sizeHigh, std::uint32_t sizeLow, const char16_t* name);
void* mapViewOfFile(std::intptr_t mapping, std::uint32_t access, std::uint32_t offsetHigh,
                    std::uint32_t offsetLow, std::uintptr_t byteCount);
std::int32_t unmapViewOfFile(void* view);
std::int32_t closeHandle(std::intptr_t handle);
std::intptr_t openMutexW(std::uint32_t access, std::int32_t inherit, const char16_t* name);
std::intptr_t createMutexW(void* securityAttributes, std::int32_t initialOwner, const char16_t* name);

// The calling thread's last error code; read it right after the call that set it.
std::uint32_t lastError();

// A pseudo handle that stands for the calling process; it needs no closing.
std::intptr_t getCurrentProcess();

// IsWow64Process2(process, &processMachine, &nativeMachine): nonzero on success. Windows
// before 10 (1709) lacks it, so it is optional: null when kernel32 does not provide it, and
// then for the rest of the process.
using IsWow64Process2 = std::int32_t (*)(std::intptr_t process, std::uint16_t* processMachine,
                                         std::uint16_t* nativeMachine);
IsWow64Process2 isWow64Process2();

}  // namespace corvane::kernel32

#endif
