/*
 * Starts the platform_peer helper from the test executable's own folder, with one implementation
 * per platform: a quoted command line and CreateProcessW on Windows, posix_spawn elsewhere. wait
 * blocks until the peer ends and clears the running flag, kill ends it and then waits, and the
 * destructor kills a peer that was never waited for. TestObjectName builds shared-memory names
 * from the pid, a tag and a per-process counter.
 */
#include "support/peer_process.h"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>

#include "core/platform/wide_string.h"
#else
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

// Passed to posix_spawn so the peer inherits this process's current environment.
extern char** environ;
#endif

namespace corvane::testing {
namespace {

#ifdef _WIN32
std::wstring peerPath() {
    wchar_t own[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, own, MAX_PATH);
    std::wstring path(own, length);
    // Keeps the directory up to and including the last separator and appends the peer's file name.
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"platform_peer.exe";
}
#else
std::string peerPath() {
    char own[PATH_MAX];
    // readlink writes no terminating null, so the length it returns bounds the string.
    const ssize_t length = ::readlink("/proc/self/exe", own, sizeof own - 1);
    if (length <= 0) throw std::runtime_error("cannot find the test executable");
    const std::string path(own, static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1) + "platform_peer";
}
#endif

}  // namespace

#ifdef _WIN32

PeerProcess::PeerProcess(const std::vector<std::string>& arguments) {
    const std::wstring path = peerPath();
    std::wstring commandLine = L"\"" + path + L"\"";
    for (const std::string& argument : arguments) {
        const std::u16string wide = toUtf16(argument);
        // Each argument is quoted so spaces stay inside it. The UTF-16 text is widened unit by
        // unit into wchar_t.
        commandLine += L" \"" + std::wstring(wide.begin(), wide.end()) + L"\"";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        throw std::runtime_error("cannot start platform_peer.exe");
    CloseHandle(info.hThread);
    // The process handle is kept as an integer and closed only in the destructor. The thread
    // handle is not needed, so it is closed at once.
    m_process = reinterpret_cast<std::intptr_t>(info.hProcess);
    m_running = true;
}

PeerProcess::~PeerProcess() {
    if (m_running) kill();
    CloseHandle(reinterpret_cast<HANDLE>(m_process));
}

int PeerProcess::wait() {
    const auto process = reinterpret_cast<HANDLE>(m_process);
    WaitForSingleObject(process, INFINITE);
    m_running = false;
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    return static_cast<int>(code);
}

void PeerProcess::kill() {
    // 137 becomes the exit code that wait returns.
    TerminateProcess(reinterpret_cast<HANDLE>(m_process), 137);
    wait();
}

int currentProcessId() { return static_cast<int>(GetCurrentProcessId()); }

#else

PeerProcess::PeerProcess(const std::vector<std::string>& arguments) {
    const std::string path = peerPath();
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start platform_peer");
    m_process = pid;
    m_running = true;
}

PeerProcess::~PeerProcess() {
    if (m_running) kill();
}

int PeerProcess::wait() {
    int status = 0;
    ::waitpid(static_cast<pid_t>(m_process), &status, 0);
    m_running = false;
    // A peer killed by SIGKILL reports -9.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

void PeerProcess::kill() {
    ::kill(static_cast<pid_t>(m_process), SIGKILL);
    wait();
}

int currentProcessId() { return static_cast<int>(::getpid()); }

#endif

TestObjectName::TestObjectName(const std::string& tag) {
    static int counter = 0;
    // With pid 4242 and tag ctl, the first name is corvane_test_4242_ctl_1, and the next name with
    // that tag ends in _2.
    m_name = "corvane_test_" + std::to_string(currentProcessId()) + "_" + tag + "_" + std::to_string(++counter);
#ifndef _WIN32
    // A leftover of an earlier run that had the same pid must not leak into this one.
    ::shm_unlink(("/" + m_name).c_str());
#endif
}

TestObjectName::~TestObjectName() {
#ifndef _WIN32
    ::shm_unlink(("/" + m_name).c_str());
#endif
}

}  // namespace corvane::testing
