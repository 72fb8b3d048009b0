/*
 * Runs a tool on Windows with its input on NUL and both output streams on pipes, and tests whether
 * a path names a file or an alias. runWithTimeout makes inheritable pipes under a process-wide
 * lock and closes its copies of the child's ends once the child exists. It then drains both pipes
 * and waits on the process in turns of at most 20 ms, until the process ends or the deadline
 * passes. The gathered bytes go from the ANSI code page to UTF-8.
 */
#include <windows.h>

#include <mutex>

#include "core/platform/detached_process.h"
#include "core/platform/toolchain.h"
#include "core/platform/wide_string.h"

namespace corvane {
namespace {

using Clock = std::chrono::steady_clock;

// A handle closed with this object.
struct Handle {
    HANDLE value = nullptr;
    ~Handle() {
        if (value != nullptr && value != INVALID_HANDLE_VALUE) CloseHandle(value);
    }
    // Lets the parent give up its copies of the child's pipe ends and of NUL right after
    // CreateProcessW, while the lock is still held, instead of at scope end.
    void reset() {
        if (value != nullptr && value != INVALID_HANDLE_VALUE) CloseHandle(value);
        value = nullptr;
    }
};

// Inheritable handles exist from the pipes' creation until the child has its copies. Two
// searches run side by side; without this, one's child could inherit the other's pipe
// ends and keep them open.
std::mutex& inheritanceLock() {
    static std::mutex lock;
    return lock;
}

// Text in the system's ANSI code page, as a console program prints by default, to UTF-8.
std::string codePageToUtf8(const std::string& bytes) {
    // Returns early because a conversion call given zero bytes fails instead of returning an empty
    // result.
    if (bytes.empty()) return {};
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), length);
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

// Reads what the pipe holds now, without waiting.
void drain(HANDLE pipe, std::string& into) {
    char buffer[4096];
    while (true) {
        DWORD available = 0;
        // Peeking first means ReadFile is asked only for bytes already there, so it never blocks.
        // A failed peek, as on a broken pipe, also ends the read.
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) || available == 0) return;
        DWORD got = 0;
        if (!ReadFile(pipe, buffer, sizeof buffer < available ? sizeof buffer : available, &got, nullptr) || got == 0) {
            return;
        }
        into.append(buffer, got);
    }
}

}  // namespace

bool fileOrAliasExists(const std::string& path) {
    const std::u16string wide = toUtf16(path);
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t*>(wide.c_str()));
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    // Anything that is not a directory counts. A directory counts only as a reparse point, so
    // aliases placed that way pass.
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

std::optional<ProcessResult> runWithTimeout(const std::string& executable, const std::vector<std::string>& arguments,
                                            std::chrono::milliseconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    Handle outRead, outWrite, errRead, errWrite, input;
    PROCESS_INFORMATION process{};
    {
        const std::lock_guard<std::mutex> lock(inheritanceLock());
        SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        if (!CreatePipe(&outRead.value, &outWrite.value, &inheritable, 0)) return std::nullopt;
        if (!CreatePipe(&errRead.value, &errWrite.value, &inheritable, 0)) return std::nullopt;
        // The read ends stay with this process; only the write ends and NUL are inherited by the
        // child.
        SetHandleInformation(outRead.value, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(errRead.value, HANDLE_FLAG_INHERIT, 0);
        input.value = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                  OPEN_EXISTING, 0, nullptr);

        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input.value;
        startup.hStdOutput = outWrite.value;
        startup.hStdError = errWrite.value;
        std::u16string commandLine = toUtf16(windowsCommandLine(executable, arguments));
        const std::u16string application = toUtf16(executable);
        // The program itself, not a shell; no console window flashes up for it.
        const BOOL created = CreateProcessW(reinterpret_cast<const wchar_t*>(application.c_str()),
                                            reinterpret_cast<wchar_t*>(commandLine.data()), nullptr, nullptr, TRUE,
                                            CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
        // Closed whether or not the child started, and before the lock is released, so no other
        // search's child can inherit them.
        outWrite.reset();
        errWrite.reset();
        input.reset();
        if (!created) return std::nullopt;
    }
    Handle processHandle{process.hProcess};
    CloseHandle(process.hThread);

    std::string output;
    std::string errors;
    while (true) {
        drain(outRead.value, output);
        drain(errRead.value, errors);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Clamped to 0 to 20 ms. With 7 ms left it waits 7 ms; with the deadline passed it waits 0
        // ms, which only polls.
        const DWORD slice = static_cast<DWORD>(std::max<long long>(0, std::min<long long>(left.count(), 20)));
        if (WaitForSingleObject(processHandle.value, slice) == WAIT_OBJECT_0) break;
        // Not stopped: it is only no longer waited for.
        if (Clock::now() >= deadline) return std::nullopt;
    }
    // Takes what the child wrote between the last drain in the loop and its end.
    drain(outRead.value, output);
    drain(errRead.value, errors);
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(processHandle.value, &exitCode)) return std::nullopt;
    return ProcessResult{.exitCode = static_cast<int>(exitCode),
                         .standardOutput = codePageToUtf8(output),
                         .standardError = codePageToUtf8(errors)};
}

}  // namespace corvane
