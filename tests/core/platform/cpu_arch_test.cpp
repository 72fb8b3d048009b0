// The processor architecture named in the manifest request: every road through the
// detection, with the machine and the environment replaced, and the real bindings once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "core/platform/cpu_arch.h"

#ifdef _WIN32
#include "core/platform/kernel32.h"
#else
#include <sys/utsname.h>
#endif

using namespace corvane;

namespace {

// One detection scenario: the native-machine answer (nullopt when no native query is available),
// the environment variables, and the architecture detect must return.
struct DetectCase {
    const char* what;
    std::optional<CpuArch> native;
    EnvironmentMap environment;
    CpuArch expected;
};

// Names the case in test listings by what it is about.
void PrintTo(const DetectCase& c, std::ostream* out) {
    *out << c.what;
}

class DetectTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectTest, TakesNativeAnswerThenEnvironmentThenX64) {
    const DetectCase& c = GetParam();
    int environmentReads = 0;
    // Both sources capture the case by reference and the read counter, so the test can see whether
    // detect consulted the environment at all.
    const cpu_arch::CpuArchSources sources{[&] { return c.native; },
                                           [&] {
                                               ++environmentReads;
                                               return c.environment;
                                           }};
    EXPECT_EQ(cpu_arch::detect(sources), c.expected) << c.what;
    // The environment is only a fallback: a native answer is never second-guessed.
    EXPECT_EQ(environmentReads, c.native ? 0 : 1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DetectTest,
    ::testing::Values(
        DetectCase{"32-bit process on x64 Windows", CpuArch::x64, {{"PROCESSOR_ARCHITECTURE", "x86"}}, CpuArch::x64},
        DetectCase{"x64 process emulated on ARM64", CpuArch::arm64, {{"PROCESSOR_ARCHITECTURE", "AMD64"}}, CpuArch::arm64},
        DetectCase{"native x86 machine", CpuArch::x86, {}, CpuArch::x86},
        DetectCase{"no IsWow64Process2, WOW64 variable wins",
                   std::nullopt,
                   {{"PROCESSOR_ARCHITEW6432", "AMD64"}, {"PROCESSOR_ARCHITECTURE", "x86"}},
                   CpuArch::x64},
        DetectCase{"no IsWow64Process2, plain variable", std::nullopt, {{"PROCESSOR_ARCHITECTURE", "ARM64"}}, CpuArch::arm64},
        DetectCase{"value compared in upper case", std::nullopt, {{"PROCESSOR_ARCHITECTURE", "x86"}}, CpuArch::x86},
        DetectCase{"unknown WOW64 value is no answer, not a fall back to the other variable",
                   std::nullopt,
                   {{"PROCESSOR_ARCHITEW6432", "IA64"}, {"PROCESSOR_ARCHITECTURE", "x86"}},
                   CpuArch::x64},
        DetectCase{"nothing usable at all", std::nullopt, {{"PATH", "/bin"}}, CpuArch::x64}));

TEST(CpuArch, SurumIdsAndNativeMachineCodes) {
    EXPECT_EQ(cpu_arch::surumID(CpuArch::x86), "x86");
    EXPECT_EQ(cpu_arch::surumID(CpuArch::x64), "x64");
    EXPECT_EQ(cpu_arch::surumID(CpuArch::arm64), "arm64");

    // Only these three machine codes map to an architecture; other codes, including 0, give
    // nullopt.
    EXPECT_EQ(cpu_arch::fromNativeMachine(0x014C), CpuArch::x86);
    EXPECT_EQ(cpu_arch::fromNativeMachine(0x8664), CpuArch::x64);
    EXPECT_EQ(cpu_arch::fromNativeMachine(0xAA64), CpuArch::arm64);
    EXPECT_EQ(cpu_arch::fromNativeMachine(0x01C4), std::nullopt);  // 32-bit ARM
    EXPECT_EQ(cpu_arch::fromNativeMachine(0), std::nullopt);
}

TEST(CpuArch, UnameMachines) {
    for (const char* machine : {"x86_64", "amd64"}) EXPECT_EQ(cpu_arch::fromUnameMachine(machine), CpuArch::x64) << machine;
    for (const char* machine : {"aarch64", "arm64"}) EXPECT_EQ(cpu_arch::fromUnameMachine(machine), CpuArch::arm64) << machine;
    for (const char* machine : {"i386", "i686", "x86"}) EXPECT_EQ(cpu_arch::fromUnameMachine(machine), CpuArch::x86) << machine;
    // Names are matched exactly and case-sensitively, so "X86_64" and unlisted names such as
    // "i786" are refused.
    for (const char* machine : {"armv7l", "riscv64", "i786", "", "X86_64"}) {
        EXPECT_EQ(cpu_arch::fromUnameMachine(machine), std::nullopt) << machine;
    }
}

TEST(CpuArch, ProcessEnvironmentIsRead) {
    // A variable every test run has, read through the same path the detection uses.
#ifdef _WIN32
    const char* name = "SystemRoot";
#else
    const char* name = "PATH";
#endif
    // The same reader the detection uses must agree with getenv for a variable every test run has.
    const EnvironmentMap environment = cpu_arch::processEnvironment();
    ASSERT_TRUE(environment.contains(name));
    EXPECT_EQ(environment.at(name), std::string(std::getenv(name)));
}

#ifdef _WIN32
TEST(CpuArch, IsWow64Process2BindingAnswersForThisProcess) {
    const kernel32::IsWow64Process2 query = kernel32::isWow64Process2();
    // The binding resolves the function at run time and yields null when this Windows lacks it, in
    // which case the test is skipped rather than failed.
    if (query == nullptr) GTEST_SKIP() << "this Windows has no IsWow64Process2";
    // Starts with a value the call should overwrite, so that a call that never writes it fails the
    // check below.
    std::uint16_t processMachine = 0xFFFF;
    std::uint16_t nativeMachine = 0;
    ASSERT_NE(query(kernel32::getCurrentProcess(), &processMachine, &nativeMachine), 0);
    // A native 64-bit process is not under WOW64, which the call reports as "unknown".
    if (sizeof(void*) == 8) EXPECT_EQ(processMachine, 0);
    ASSERT_TRUE(cpu_arch::fromNativeMachine(nativeMachine).has_value()) << std::hex << nativeMachine;
    // With the real sources, detect must agree with the native machine reported by the system.
    EXPECT_EQ(cpu_arch::detect(), *cpu_arch::fromNativeMachine(nativeMachine));
}
#else
TEST(CpuArch, SystemDetectionFollowsUname) {
    utsname names{};
    ASSERT_EQ(::uname(&names), 0);
    const auto expected = cpu_arch::fromUnameMachine(names.machine);
    // On machines whose uname name has no mapping, detect would fall back, so there is nothing to
    // compare against.
    if (!expected) GTEST_SKIP() << "this machine (" << names.machine << ") has no build of its own";
    EXPECT_EQ(cpu_arch::detect(), *expected);
}
#endif

}  // namespace
