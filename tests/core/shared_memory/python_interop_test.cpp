// Python's own multiprocessing.shared_memory opens our blocks by their plain name: the
// interop check with code nobody here wrote. Skipped where python3 is missing.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "core/shared_memory/posix_shared_memory.h"
#include "support/peer_process.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

// Attaching registers the block with Python's resource tracker, which would unlink it
// when the script ends; unregistering keeps it, as a learner's program must.
const char* const attachPrologue =
    "import struct, sys\n"
    "from multiprocessing import shared_memory, resource_tracker\n";
// Inserted right after the script attaches, before anything else can fail and end it.
const char* const keepBlock = "resource_tracker.unregister(shm._name, \"shared_memory\")\n";

bool pythonHasSharedMemory() {
    // Exits 0 only if python3 runs and the module imports; all output is thrown away.
    return std::system("python3 -c \"import multiprocessing.shared_memory\" >/dev/null 2>&1") == 0;
}

// Runs the script with the block name as its argument; its standard output, trimmed.
std::string runPython(const std::string& script, const std::string& name) {
    // The script sits inside single quotes, so it must contain none; the scripts here use only
    // double quotes. The name becomes sys.argv[1].
    const std::string command = "python3 -c '" + script + "' " + name;
    FILE* pipe = ::popen(command.c_str(), "r");
    // A marker string that can never equal an expected output, so the test fails visibly.
    if (pipe == nullptr) return "<popen failed>";
    std::string output;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) output += chunk;
    const int status = ::pclose(pipe);
    while (!output.empty() && output.back() == '\n') output.pop_back();
    // A non-zero exit wraps the output in a marker, failing the test while showing what Python
    // printed.
    return status == 0 ? output : "<python failed: " + output + ">";
}

}  // namespace

TEST(PythonInterop, SeesOurWritesAndWeSeeItsWrites) {
    if (!pythonHasSharedMemory()) GTEST_SKIP() << "python3 with multiprocessing.shared_memory not found";
    TestObjectName name("python");
    auto block = PosixSharedMemory::openOrCreate(name.str());
    // Slot i lives at byte 4*i as little-endian int32: slot 3 is offset 12 and slot 255 is offset
    // 1020, in a 1024-byte block.
    block->write(3, -7);
    block->write(255, 123456789);

    const std::string script = std::string(attachPrologue) +
                               "shm = shared_memory.SharedMemory(name=sys.argv[1])\n" + keepBlock +
                               "print(shm.size, struct.unpack_from(\"<i\", shm.buf, 12)[0],"
                               " struct.unpack_from(\"<i\", shm.buf, 1020)[0])\n"
                               "struct.pack_into(\"<i\", shm.buf, 16, -2147483648)\n"
                               "struct.pack_into(\"<i\", shm.buf, 4 * 254, 42)\n"
                               "shm.close()\n";
    EXPECT_EQ(runPython(script, name.str()), "1024 -7 123456789");
    EXPECT_EQ(block->read(4), INT_MIN);
    EXPECT_EQ(block->read(254), 42);
    EXPECT_EQ(block->read(255), 123456789);
}

TEST(PythonInterop, BlockPythonCreatedFirstIsOpenedWithItsValues) {
    if (!pythonHasSharedMemory()) GTEST_SKIP() << "python3 with multiprocessing.shared_memory not found";
    TestObjectName name("python_first");
    const std::string script = std::string(attachPrologue) +
                               "shm = shared_memory.SharedMemory(name=sys.argv[1], create=True, size=1024)\n" +
                               keepBlock +
                               "struct.pack_into(\"<i\", shm.buf, 0, 2147483647)\n"
                               "struct.pack_into(\"<i\", shm.buf, 4 * 100, -100)\n"
                               "shm.close()\n"
                               "print(\"ok\")\n";
    // Asserted, because reading the block is meaningless if the script failed.
    ASSERT_EQ(runPython(script, name.str()), "ok");

    auto block = PosixSharedMemory::openOrCreate(name.str());
    EXPECT_EQ(block->read(0), INT_MAX);
    EXPECT_EQ(block->read(100), -100);
    // Bytes Python never wrote stay zero.
    EXPECT_EQ(block->read(1), 0);
}
