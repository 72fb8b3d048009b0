// The other process of the cross-process tests. Modes:
//   serve <control> <data>     create or open the data block first, fill it with the pattern,
//                              report ready (control slot 1), and once the test says so
//                              (slot 1 = 2) copy data slot 200 into control slot 2.
//   guard <control> <slot> <id>  wait for stage >= 1, try the guard and report won/refused,
//                              release at stage >= 2, exit at stage >= 3.
// Exit code 0 when the protocol ran, 3 when the test stopped answering.
#include <cstdio>
#include <string>

#include "core/platform/single_instance.h"
#include "core/shared_memory/platform_shared_memory.h"
#include "support/peer_protocol.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

constexpr int lostTest = 3;

int serve(SharedMemory& control, const std::string& dataName) {
    auto data = PlatformSharedMemory::openOrCreate(dataName);
    for (int i = 0; i < SharedMemory::slotCount; ++i) data->write(i, patternValue(i));
    control.write(1, 1);
    if (!waitUntil([&] { return control.read(1) == 2; })) return lostTest;
    control.write(2, data->read(control::echoedSlot));
    return 0;
}

int guard(SharedMemory& control, int slot, const std::string& id) {
    control.write(slot, control::waiting);
    if (!waitUntil([&] { return control.read(control::stage) >= 1; }, std::chrono::seconds(30), true))
        return lostTest;
    auto instance = SingleInstance::tryAcquire(id);
    control.write(slot, instance ? control::won : control::refused);
    if (!waitUntil([&] { return control.read(control::stage) >= 2; })) return lostTest;
    if (instance) instance->release();
    control.write(slot, control::released);
    if (!waitUntil([&] { return control.read(control::stage) >= 3; })) return lostTest;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string mode = argv[1];
    auto control = PlatformSharedMemory::openOrCreate(argv[2]);
    if (mode == "serve" && argc == 4) return serve(*control, argv[3]);
    if (mode == "guard" && argc == 5) return guard(*control, std::stoi(argv[3]), argv[4]);
    std::fprintf(stderr, "platform_peer: unknown arguments\n");
    return 2;
}
