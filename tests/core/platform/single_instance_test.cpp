/*
 * Checks the single-instance guard inside one process and across processes. In the cross-process
 * tests, peers started through PeerProcess each try the guard for an id and report their state
 * into a shared control block, one slot per peer from 1 on, while the test moves them along by
 * writing stage values. The order those tests keep is: start the peers, wait for the report the
 * stage should produce, then write the next stage. Each test takes its own id from uniqueId so
 * tests and parallel runs never contend for one guard.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "core/platform/single_instance.h"
#include "core/shared_memory/platform_shared_memory.h"
#include "support/peer_process.h"
#include "support/peer_protocol.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

// An id of its own per test and run, so parallel runs never share a guard.
std::string uniqueId(const std::string& tag) {
    // The process id keeps parallel runs apart and the counter keeps ids within one run apart,
    // even for equal tags.
    static int counter = 0;
    return "garage-test-" + std::to_string(currentProcessId()) + "-" + tag + "-" + std::to_string(++counter);
}

// A control block plus the peers that report into it, one slot each from 1 on.
struct GuardPeers {
    TestObjectName controlName{"guard"};
    // The control block is opened by name, and each peer gets the same name among its arguments,
    // so both sides read and write the same slots.
    std::unique_ptr<SharedMemory> control = PlatformSharedMemory::openOrCreate(controlName.str());

    // Peer arguments in order: the "guard" role, the control block's name, the slot it reports
    // into and the id to guard.
    std::unique_ptr<PeerProcess> start(int slot, const std::string& id) {
        return std::make_unique<PeerProcess>(
            std::vector<std::string>{"guard", controlName.str(), std::to_string(slot), id});
    }
    bool reports(int slot, int value) {
        return waitUntil([&] { return control->read(slot) == value; });
    }
    bool reportsAny(int slot) {
        // Either outcome of an attempt counts as a report, for races where the winner is not known
        // in advance.
        return waitUntil([&] {
            const int value = control->read(slot);
            return value == control::won || value == control::refused;
        });
    }
};

}  // namespace

// "Local\" places the mutex in the session's own namespace on Windows; the rest is "corvane_"
// followed by the id unchanged.
TEST(SingleInstance, MutexNameIsLocalCorvanePlusId) {
    EXPECT_EQ(SingleInstance::mutexName("garage"), "Local\\corvane_garage");
    EXPECT_EQ(SingleInstance::mutexName("self_driving"), "Local\\corvane_self_driving");
}

TEST(SingleInstance, HeldRefusedAndFreeAfterRelease) {
    const std::string id = uniqueId("local");
    const std::string other = uniqueId("other");
    EXPECT_FALSE(SingleInstance::isRunning(id));
    auto guard = SingleInstance::tryAcquire(id);
    ASSERT_TRUE(guard);
    EXPECT_TRUE(SingleInstance::isRunning(id));
    EXPECT_FALSE(SingleInstance::isRunning(other));
    // While held, a second attempt from this same process is refused too, not just attempts from
    // other processes.
    EXPECT_FALSE(SingleInstance::tryAcquire(id));

    guard->release();
    // Releasing twice is allowed and leaves the guard free.
    guard->release();
    EXPECT_FALSE(SingleInstance::isRunning(id));
    auto again = SingleInstance::tryAcquire(id);
    EXPECT_TRUE(again);
    again.reset();
    // Dropping the guard object releases it just as release does.
    EXPECT_FALSE(SingleInstance::isRunning(id)) << "the destructor did not release";
}

TEST(SingleInstance, AnotherProcessHoldsItUntilItReleases) {
    const std::string id = uniqueId("peer");
    GuardPeers peers;
    auto holder = peers.start(1, id);
    // Stage 1 lets the peer try for the guard, stage 2 tells it to release while staying alive,
    // and stage 3 lets it exit with 0.
    peers.control->write(control::stage, 1);
    ASSERT_TRUE(peers.reports(1, control::won));

    EXPECT_TRUE(SingleInstance::isRunning(id));
    EXPECT_FALSE(SingleInstance::tryAcquire(id));

    peers.control->write(control::stage, 2);
    ASSERT_TRUE(peers.reports(1, control::released));
    // The holder still runs, but it gave the guard back.
    EXPECT_FALSE(SingleInstance::isRunning(id));
    EXPECT_TRUE(SingleInstance::tryAcquire(id));

    peers.control->write(control::stage, 3);
    EXPECT_EQ(holder->wait(), 0);
}

TEST(SingleInstance, AKilledHolderFreesTheGuardAtOnce) {
    const std::string id = uniqueId("killed");
    GuardPeers peers;
    auto holder = peers.start(1, id);
    peers.control->write(control::stage, 1);
    ASSERT_TRUE(peers.reports(1, control::won));
    ASSERT_TRUE(SingleInstance::isRunning(id));

    // Killing the holder must free the guard at once, with no waiting and no cleanup of a stale
    // lock by the test.
    holder->kill();
    EXPECT_FALSE(SingleInstance::isRunning(id));
    EXPECT_TRUE(SingleInstance::tryAcquire(id));
}

TEST(SingleInstance, ASimultaneousStartLetsExactlyOneThrough) {
    constexpr int rounds = 5;
    constexpr int contenders = 3;
    for (int round = 0; round < rounds; ++round) {
        const std::string id = uniqueId("race");
        GuardPeers peers;
        std::array<std::unique_ptr<PeerProcess>, contenders> racers;
        for (int k = 0; k < contenders; ++k) racers[k] = peers.start(k + 1, id);
        // All peers must report `waiting` before stage 1 is written, so their attempts start as
        // close together as possible.
        for (int k = 0; k < contenders; ++k) ASSERT_TRUE(peers.reports(k + 1, control::waiting));
        // All are spinning on the stage slot: this write starts them together.
        peers.control->write(control::stage, 1);
        int winners = 0;
        for (int k = 0; k < contenders; ++k) {
            ASSERT_TRUE(peers.reportsAny(k + 1));
            if (peers.control->read(k + 1) == control::won) ++winners;
        }
        // Exactly one of the three must win in each of the five rounds, each round on a fresh id.
        EXPECT_EQ(winners, 1) << "round " << round;
        peers.control->write(control::stage, 3);
        for (auto& racer : racers) EXPECT_EQ(racer->wait(), 0);
        // After stage 3 every peer has exited, and the guard must be free again.
        EXPECT_FALSE(SingleInstance::isRunning(id));
    }
}

// An empty id or one containing "/" ends the process with this message rather than returning a
// result.
TEST(SingleInstanceDeathTest, EmptyIdOrSlashIsAProgrammingError) {
    EXPECT_DEATH(SingleInstance::tryAcquire(""), "invalid shared object name");
    EXPECT_DEATH(SingleInstance::isRunning("a/b"), "invalid shared object name");
}
