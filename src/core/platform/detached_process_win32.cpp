/*
 * Starts a detached Windows process with CreateProcessW and turns a failure code into readable
 * UTF-8 text. startDetachedProcess builds the quoted command line through windowsCommandLine and
 * hands it on.
 */
#include "core/platform/detached_process.h"

#include <windows.h>

#include "core/platform/wide_string.h"

namespace corvane {
namespace {

// Asks the system to allocate and fill the message, converts its length-counted wide text to
// UTF-8, frees the buffer, and trims trailing line breaks and spaces. With no text it gives "error
// " and the code, as in "error 5".
std::string systemMessage(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message;
    if (length > 0) {
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        message.resize(static_cast<std::size_t>(bytes));
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), message.data(), bytes, nullptr, nullptr);
        LocalFree(text);
    }
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(code) : message;
}

}  // namespace

std::optional<std::string> startDetachedProcess(const std::string& program, const std::vector<std::string>& arguments) {
    return startDetachedCommandLine(program, windowsCommandLine(program, arguments));
}

std::optional<std::string> startDetachedCommandLine(const std::string& program, const std::string& line) {
    // The command line is a mutable copy because CreateProcessW may write into that buffer; the
    // program path is passed separately, so it is not searched for.
    std::u16string commandLine = toUtf16(line);
    const std::u16string application = toUtf16(program);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // No handle is inherited and the new process has no console of ours.
    const BOOL created = CreateProcessW(reinterpret_cast<const wchar_t*>(application.c_str()),
                                        reinterpret_cast<wchar_t*>(commandLine.data()), nullptr, nullptr, FALSE,
                                        DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT,
                                        nullptr, nullptr, &startup, &process);
    if (!created) return systemMessage(GetLastError());
    // Both handles are closed at once since nothing here waits on the process; closing them does
    // not end it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return std::nullopt;
}

}  // namespace corvane
