/*
 * Works out which processor architecture's builds this machine needs. detect asks a native source
 * first, then an environment map, then falls back to x64, and each source can be swapped through
 * CpuArchSources. On Windows the native source is IsWow64Process2's machine code, mapped by
 * fromNativeMachine; elsewhere it is uname's machine field, mapped by fromUnameMachine. An unknown
 * answer becomes nullopt, so the next source gets its turn.
 */
#include "core/platform/cpu_arch.h"

#include "core/platform/environment.h"

#include <algorithm>
#include <cctype>

#ifdef _WIN32
#include <windows.h>

#include "core/platform/kernel32.h"
#else
#include <sys/utsname.h>
#include <unistd.h>
#endif

namespace corvane::cpu_arch {
namespace {

// These are the only three machine codes fromNativeMachine accepts; any other code gives no
// answer.
constexpr std::uint16_t machineI386 = 0x014C;
constexpr std::uint16_t machineAmd64 = 0x8664;
constexpr std::uint16_t machineArm64 = 0xAA64;

// Upper-cases byte by byte through unsigned char, because toupper on a negative char is undefined;
// fromEnvironment uses it so that "amd64" and "AMD64" match alike.
std::string upper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

#ifdef _WIN32

std::optional<CpuArch> nativeAnswer() {
    const kernel32::IsWow64Process2 query = kernel32::isWow64Process2();
    if (query == nullptr) return std::nullopt;
    std::uint16_t processMachine = 0;
    std::uint16_t nativeMachine = 0;
    // A zero return means the call failed, so the answer is left to the environment;
    // processMachine is only filled, never read.
    if (query(kernel32::getCurrentProcess(), &processMachine, &nativeMachine) == 0) return std::nullopt;
    return fromNativeMachine(nativeMachine);
}

#else

std::optional<CpuArch> nativeAnswer() {
    utsname names{};
    if (::uname(&names) != 0) return std::nullopt;
    return fromUnameMachine(names.machine);
}

#endif

}  // namespace

std::string_view surumID(CpuArch arch) {
    switch (arch) {
        case CpuArch::x86: return "x86";
        case CpuArch::x64: return "x64";
        case CpuArch::arm64: return "arm64";
    }
    // Reached only by a value outside the three enumerators, which falls back to the same default
    // that detect uses.
    return "x64";
}

std::optional<CpuArch> fromNativeMachine(std::uint16_t machine) {
    switch (machine) {
        case machineI386: return CpuArch::x86;
        case machineAmd64: return CpuArch::x64;
        case machineArm64: return CpuArch::arm64;
        default: return std::nullopt;
    }
}

std::optional<CpuArch> fromUnameMachine(std::string_view machine) {
    if (machine == "x86_64" || machine == "amd64") return CpuArch::x64;
    if (machine == "aarch64" || machine == "arm64") return CpuArch::arm64;
    // Accepts exactly i386, i486, i586 and i686: four characters, "i", a digit from 3 to 6, then
    // "86". "i786" gives nothing.
    if (machine == "x86" || (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86" &&
                             machine[1] >= '3' && machine[1] <= '6')) {
        return CpuArch::x86;
    }
    return std::nullopt;
}

std::optional<CpuArch> fromEnvironment(const EnvironmentMap& environment) {
    // The map lookup is case-sensitive, so only these exact spellings of the names are found.
    auto found = environment.find("PROCESSOR_ARCHITEW6432");
    if (found == environment.end()) found = environment.find("PROCESSOR_ARCHITECTURE");
    if (found == environment.end()) return std::nullopt;
    const std::string value = upper(found->second);
    if (value == "AMD64") return CpuArch::x64;
    if (value == "ARM64") return CpuArch::arm64;
    if (value == "X86") return CpuArch::x86;
    return std::nullopt;
}

CpuArchSources CpuArchSources::system() {
    return CpuArchSources{nativeAnswer, processEnvironment};
}

// An empty std::function is skipped rather than called, so a test can leave either source out.
CpuArch detect(const CpuArchSources& sources) {
    if (sources.native) {
        if (const std::optional<CpuArch> arch = sources.native()) return *arch;
    }
    if (sources.environment) {
        if (const std::optional<CpuArch> arch = fromEnvironment(sources.environment())) return *arch;
    }
    return CpuArch::x64;
}

EnvironmentMap processEnvironment() {
    EnvironmentMap environment;
    // The first of two names that differ only in letter case wins, as before.
    for (auto& [name, value] : environmentList()) environment.emplace(std::move(name), std::move(value));
    return environment;
}

}  // namespace corvane::cpu_arch
