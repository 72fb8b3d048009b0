/*
 * Reads the process environment into name/value pairs in system order. On Windows the entries come
 * from the wide-character block and are converted to UTF-8; elsewhere they come from `environ`.
 * Lookups lower-case both names and return the first match, so list order decides between names
 * that differ only in case.
 */
#include "core/platform/environment.h"

#include <algorithm>
#include <cctype>

#ifdef _WIN32
#include <windows.h>

#include <cwchar>
#else
#include <unistd.h>
#endif

namespace corvane {
namespace {

#ifdef _WIN32
std::string toUtf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    // Passing a null buffer only measures: the call returns the UTF-8 byte count, which sizes the
    // string that the second call fills.
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr,
                        nullptr);
    return utf8;
}
#endif

}  // namespace

std::pair<std::string, std::string> splitEnvironmentEntry(std::string_view entry) {
    // The search starts at index 1 so a leading "=" stays in the name: "=C:=C:\x" splits at index
    // 3 into "=C:" and "C:\x".
    const std::size_t equals = entry.find('=', 1);
    if (equals == std::string_view::npos) return {std::string(entry), std::string()};
    return {std::string(entry.substr(0, equals)), std::string(entry.substr(equals + 1))};
}

EnvironmentList environmentList() {
    EnvironmentList environment;
#ifdef _WIN32
    wchar_t* block = GetEnvironmentStringsW();
    if (block == nullptr) return environment;
    // The block is a run of NUL-terminated entries ended by an empty one; each step skips one
    // entry and its NUL.
    for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        environment.push_back(splitEnvironmentEntry(toUtf8(entry)));
    }
    // The block is freed only after every entry has been copied into owned strings.
    FreeEnvironmentStringsW(block);
#else
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        environment.push_back(splitEnvironmentEntry(*entry));
    }
#endif
    return environment;
}

std::string asciiLower(std::string_view text) {
    std::string result(text);
    // The lambda takes unsigned char so that UTF-8 bytes above 127 reach std::tolower as
    // non-negative values.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::optional<std::string> firstVariableIgnoringCase(const EnvironmentList& environment, std::string_view name) {
    const std::string wanted = asciiLower(name);
    for (const auto& [variable, value] : environment) {
        if (asciiLower(variable) == wanted) return value;
    }
    return std::nullopt;
}

}  // namespace corvane
