#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The processor architecture whose build of the libraries and the installer this machine
// needs. Declared in the order the service host knows them.
enum class CpuArch { x86, x64, arm64 };

// The environment variables of a process, by name.
using EnvironmentMap = std::map<std::string, std::string>;

namespace cpu_arch {

// The name the manifest request sends for the architecture: "x86", "x64" or "arm64".
std::string_view surumID(CpuArch arch);

// A Windows IMAGE_FILE_MACHINE_* code: I386, AMD64 or ARM64; anything else is no answer.
std::optional<CpuArch> fromNativeMachine(std::uint16_t machine);
// The machine field of uname(2): x86_64/amd64, aarch64/arm64, i386..i686/x86.
std::optional<CpuArch> fromUnameMachine(std::string_view machine);
// PROCESSOR_ARCHITEW6432 when present (a 32-bit process on a 64-bit Windows), else
// PROCESSOR_ARCHITECTURE; compared in upper case with AMD64, ARM64 and X86.
std::optional<CpuArch> fromEnvironment(const EnvironmentMap& environment);

// Where the detection looks, replaceable so that every road through it can be tested.
struct CpuArchSources {
    // The machine's own answer: IsWow64Process2's native machine on Windows (absent where
    // the system lacks the function or names another machine), uname on Linux.
    std::function<std::optional<CpuArch>()> native;
    std::function<EnvironmentMap()> environment;

    // The real machine and the real environment of this process.
    static CpuArchSources system();
};

// The native answer, else the environment, else x64. Never fails. A 32-bit build on a
// 64-bit or ARM64 Windows reports the machine's architecture, not its own.
CpuArch detect(const CpuArchSources& sources = CpuArchSources::system());

// This process's environment variables.
EnvironmentMap processEnvironment();

}  // namespace cpu_arch
}  // namespace corvane
