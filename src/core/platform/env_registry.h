#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvane::env_registry {

// Root keys as RegGetValueW takes them: pointer-sized, the 32-bit values sign-extended.
inline constexpr std::intptr_t hkeyCurrentUser = static_cast<std::int32_t>(0x80000001u);
inline constexpr std::intptr_t hkeyLocalMachine = static_cast<std::int32_t>(0x80000002u);

inline constexpr const char* systemEnvironmentKey = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
inline constexpr const char* userEnvironmentKey = "Environment";
// Dev-C++'s uninstall entry, the 32-bit view first: its installer is a 32-bit program.
inline constexpr const char* devCppUninstallKeys[] = {
    "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Dev-C++",
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Dev-C++",
};

// Reads one string value (UTF-8 in and out); absent when the key, the value or a string of
// that name is missing.
using Reader = std::function<std::optional<std::string>(std::intptr_t root, const std::string& subkey,
                                                         const std::string& valueName)>;

// The registry of this machine: `read` on Windows; elsewhere a reader that finds nothing.
Reader systemReader();

// The stored system PATH split at ";", then the stored user PATH; an absent value gives
// nothing. Empty pieces stay in the list (the search drops them). Expandable values come
// back expanded ("%SystemRoot%\system32" as "C:\Windows\system32").
std::vector<std::string> registryPathEntries(const Reader& read = systemReader());

// The folder that holds Dev-C++'s uninstaller, from its uninstall entry (machine before
// user, the 32-bit view first): the "UninstallString" without quotes and outer white
// space, up to its last "\". A value without a "\" after its first character gives nothing.
std::optional<std::string> devCppInstallDir(const Reader& read = systemReader());

#ifdef _WIN32
// RegGetValueW for a string value, expandable strings expanded. Retried up to three times
// when the value grows between asking its size and reading it.
std::optional<std::string> read(std::intptr_t root, const std::string& subkey, const std::string& valueName);
#endif

}  // namespace corvane::env_registry
