#pragma once

// The block type of the platform we are built for, so start-up code and tests name one
// type: PlatformSharedMemory::openOrCreate(name).
#ifdef _WIN32
#include "core/shared_memory/win32_shared_memory.h"
#else
#include "core/shared_memory/posix_shared_memory.h"
#endif

namespace corvane {

#ifdef _WIN32
using PlatformSharedMemory = Win32SharedMemory;
#else
using PlatformSharedMemory = PosixSharedMemory;
#endif

}  // namespace corvane
