#include "core/platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/platform/object_name.h"

namespace corvane {
namespace {

// An open folder that only this user can write into, so nobody else can plant or swap our
// lock files. The descriptor is the one that was checked: no race with a rename.
bool isPrivateFolder(int folder) {
    struct stat status {};
    return ::fstat(folder, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & 0077) == 0;
}

int openPrivateFolder(const std::string& path) {
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return -1;
    if (isPrivateFolder(folder)) return folder;
    ::close(folder);
    return -1;
}

std::string absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : "";
}

// $XDG_RUNTIME_DIR when the session has one, else "<temp>/corvane-<uid>" made 0700 on
// first use. -1 when neither is a folder we alone own.
int openLockFolder() {
    if (const std::string runtime = absoluteEnv("XDG_RUNTIME_DIR"); !runtime.empty()) {
        if (const int folder = openPrivateFolder(runtime); folder >= 0) return folder;
    }
    std::string temp = absoluteEnv("TMPDIR");
    if (temp.empty()) temp = "/tmp";
    const std::string path = temp + "/corvane-" + std::to_string(::geteuid());
    ::mkdir(path.c_str(), 0700);
    return openPrivateFolder(path);
}

// The lock file of `id`, opened with `flags`; -1 when it is absent or cannot be opened.
// O_CLOEXEC: a program we start must never carry our guard along.
int openLockFile(std::string_view id, int flags) {
    requirePlainObjectName(id);
    const int folder = openLockFolder();
    if (folder < 0) return -1;
    const std::string file = "corvane_" + std::string(id) + ".lock";
    const int fd = ::openat(folder, file.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0600);
    ::close(folder);
    return fd;
}

// A shared lock is only ever a question from isRunning, held for an instant; a winner
// must not lose to such a question, so the exclusive lock is tried again a few times.
constexpr int questionRetries = 100;
constexpr auto questionWait = std::chrono::milliseconds(1);

}  // namespace

bool SingleInstance::isRunning(std::string_view id) {
    const int fd = openLockFile(id, O_RDONLY);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

std::unique_ptr<SingleInstance> SingleInstance::tryAcquire(std::string_view id) {
    const int fd = openLockFile(id, O_RDWR | O_CREAT);
    if (fd < 0) return nullptr;
    for (int attempt = 0; attempt < questionRetries; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return std::unique_ptr<SingleInstance>(new SingleInstance(fd));
        if (errno != EWOULDBLOCK) break;
        // Refused by an exclusive holder: a shared lock is refused as well.
        if (::flock(fd, LOCK_SH | LOCK_NB) != 0) break;
        ::flock(fd, LOCK_UN);
        std::this_thread::sleep_for(questionWait);
    }
    ::close(fd);
    return nullptr;
}

void SingleInstance::release() {
    if (m_released) return;
    m_released = true;
    // The descriptor is the lock's only reference, so closing it frees the guard.
    ::close(static_cast<int>(m_handle));
}

}  // namespace corvane
