/*
 * Drives a GarageModel with random learner writes from five seeds and checks, after every single
 * step, the rules a step must keep. The rules cover how far the door moves, the published closed
 * percentage, the warning colour, the lamp and switch reads, and that no other slot changes.
 * runSeed redraws the block at random intervals and holds each drawn state for a short or long run
 * of steps. Before each step it captures the block snapshot and the door offset.
 * stepKeptInvariants needs both, because the expected move depends on the motor value and the
 * position before the step. Coverage accumulates over all seeds so the test can demand that both
 * ends of travel were reached.
 */
#include <gtest/gtest.h>

#include <random>

#include "support/block_snapshot.h"
#include "simulations/garage/garage_model.h"
#include "support/random_slots.h"

using namespace corvane;
using namespace corvane::garage;
using corvane::testing::Snapshot;

namespace {

// Set once any step of any seed leaves the door at -426 (fully open) or at 2 (one stride past
// closed).
struct Coverage {
    bool fullyOpen = false;
    bool pastClosed = false;
};

// Everything one step must have kept, given the block and the door offset before it.
::testing::AssertionResult stepKeptInvariants(const GarageModel& model, const SharedMemory& block,
                                              const Snapshot& before, std::int64_t doorBefore) {
    const std::int64_t door = model.doorOffset();
    // Moves are strides of 2 from 0, and the end checks let the door go one stride past -424 and
    // past 0, so any valid offset is even and within [-426, 2].
    if (door < -426 || door > 2 || door % 2 != 0) return ::testing::AssertionFailure() << "door offset " << door;
    const std::int32_t motor = before[doorMotor];
    // Motor 1 moves -2 while the previous offset was at or above -424, and motor 2 moves +2 while
    // it was at or below 0. For example, -424 with motor 1 goes to -426 and then stays there, and
    // 0 with motor 2 goes to 2 and then stays.
    const std::int64_t expected = motor == 1 && doorBefore >= -424 ? -2 : motor == 2 && doorBefore <= 0 ? 2 : 0;
    if (door - doorBefore != expected)
        return ::testing::AssertionFailure() << "door moved " << doorBefore << " -> " << door << " on motor " << motor;
    // The random draw also overwrote the percentage slot, so after the step it must again hold the
    // model's own value, which lies within 0..100.
    const int percent = block.read(doorClosedPercent);
    if (percent < 0 || percent > 100 || percent != model.closedPercent())
        return ::testing::AssertionFailure() << "closed percentage " << percent << " at offset " << door;

    const Rgba8 colour = model.warningColor();
    for (int component : {colour.red, colour.green, colour.blue})
        if (component < 0 || component > 255) return ::testing::AssertionFailure() << "colour component " << component;
    if (colour.alpha != 120) return ::testing::AssertionFailure() << "alpha " << colour.alpha;
    // These use the pre-step snapshot, because the next check proves the step left the lamp and
    // switch slots alone.
    if (model.lampOn() != (before[lamp] == 1) || model.warningOn() != (before[warningSwitch] == 1))
        return ::testing::AssertionFailure() << "lamp " << before[lamp] << " or switch " << before[warningSwitch]
                                             << " misread";
    // Only the percentage slot may differ from the snapshot taken before the step.
    if (auto slot = corvane::testing::firstChangedSlotOutside(before, block, std::array<int, 1>{doorClosedPercent}))
        return ::testing::AssertionFailure() << "the step changed slot " << *slot;
    return ::testing::AssertionSuccess();
}

void runSeed(std::uint32_t seed, Coverage& coverage) {
    LocalSharedMemory block;
    GarageModel model(block);
    corvane::testing::RandomSlots randomSlots(seed);
    // A separate generator is seeded with a different value, so the motor commands and hold
    // lengths are drawn apart from the slot values.
    std::mt19937 rng(seed ^ 0x6a5au);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> commandValue(0, 2);
    std::uniform_int_distribution<int> shortHold(1, 8);
    std::uniform_int_distribution<int> longHold(1, 300);
    std::uniform_int_distribution<int> holdKind(0, 9);

    int hold = 0;
    for (int n = 0; n < 8000; ++n) {
        // hold starts at 0, so the block is drawn before the first step. The post-decrement keeps
        // each drawn state for hold + 1 steps.
        if (hold-- == 0) {
            // Every table slot, the published percentage included, plus the first unused one;
            // the motor half the time gets a real command so that the door reaches its ends.
            for (int slot = 0; slot <= doorClosedPercent + 1; ++slot) block.write(slot, randomSlots.draw());
            if (coin(rng)) block.write(doorMotor, commandValue(rng));
            // One hold in ten may last up to 300 steps, which is longer than the 213 steps of full
            // travel, so the door can reach its ends.
            hold = holdKind(rng) == 0 ? longHold(rng) : shortHold(rng);
        }

        const Snapshot before = corvane::testing::snapshot(block);
        const std::int64_t door = model.doorOffset();
        model.step();
        ASSERT_TRUE(stepKeptInvariants(model, block, before, door)) << "seed " << seed << " step " << n;

        coverage.fullyOpen = coverage.fullyOpen || model.doorOffset() == -426;
        coverage.pastClosed = coverage.pastClosed || model.doorOffset() == 2;
    }
}

TEST(GarageModelProperty, RandomLearnerWritesKeepEveryInvariant) {
    Coverage coverage;
    for (std::uint32_t seed : {11u, 12u, 13u, 14u, 15u}) {
        runSeed(seed, coverage);
        // An ASSERT inside runSeed only returns from runSeed, so the test checks for a fatal
        // failure here and stops before the next seed.
        if (::testing::Test::HasFatalFailure()) return;
    }
    // The random walk must have reached both ends, or the end rules went untested.
    EXPECT_TRUE(coverage.fullyOpen);
    EXPECT_TRUE(coverage.pastClosed);
}

}  // namespace
