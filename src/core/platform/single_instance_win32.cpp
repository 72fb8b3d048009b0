/*
 * Marks one running instance by a named mutex that is never locked, only held open: isRunning
 * opens it by name to test that it exists, tryAcquire creates it and hands the handle to the
 * returned object, and release closes that handle at most once.
 */
#include "core/platform/single_instance.h"

#include "core/platform/kernel32.h"
#include "core/platform/object_name.h"
#include "core/platform/wide_string.h"

namespace corvane {

bool SingleInstance::isRunning(std::string_view id) {
    requirePlainObjectName(id);
    const std::intptr_t handle = withWideString(mutexName(id), [](const char16_t* name) {
        return kernel32::openMutexW(kernel32::synchronize, 0, name);
    });
    if (handle == 0) return false;
    kernel32::closeHandle(handle);
    return true;
}

std::unique_ptr<SingleInstance> SingleInstance::tryAcquire(std::string_view id) {
    if (isRunning(id)) return nullptr;
    bool existed = false;
    const std::intptr_t handle = withWideString(mutexName(id), [&existed](const char16_t* name) {
        const std::intptr_t created = kernel32::createMutexW(nullptr, 0, name);
        // Creating a mutex that already exists still yields a handle, so only the last error tells
        // the two cases apart.
        existed = created != 0 && kernel32::lastError() == kernel32::errorAlreadyExists;
        return created;
    });
    if (handle == 0) return nullptr;
    // Another process created it between our test and our creation: it was first.
    if (existed) {
        kernel32::closeHandle(handle);
        return nullptr;
    }
    return std::unique_ptr<SingleInstance>(new SingleInstance(handle));
}

void SingleInstance::release() {
    if (m_released) return;
    m_released = true;
    kernel32::closeHandle(m_handle);
}

}  // namespace corvane
