/*
 * Property test for the garage model: for each of five seeds it runs 20000 steps, now and then
 * writing random values into every slot of the garage table and the one after it, and giving the
 * door motor a real command half the time. After every step it checks how far the door moved, that
 * the offset stays even and within its range, and that the published closed percentage agrees with
 * the model. It also checks the warning colour, that the lamp and warning flags mirror their
 * slots, and that no slot except the percentage changed. The coverage flags accumulate across all
 * seeds and must show that both door ends were reached.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "simulations/garage/garage_model.h"
#include "support/random_slots.h"

using namespace corvane;
using namespace corvane::garage;

namespace {

// Set once any step of any seed reaches an end, and never reset between seeds.
struct Coverage {
    bool fullyOpen = false;
    bool pastClosed = false;
};

void runSeed(std::uint32_t seed, Coverage& coverage) {
    LocalSharedMemory block;
    GarageModel model(block);
    corvane::testing::RandomSlots randomSlots(seed);
    // Seeded from the seed alone, so each seed's run repeats exactly and a failing step number can
    // be reproduced.
    std::mt19937 rng(seed ^ 0x6a5au);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> commandValue(0, 2);
    std::uniform_int_distribution<int> shortHold(1, 8);
    std::uniform_int_distribution<int> longHold(1, 300);
    std::uniform_int_distribution<int> holdKind(0, 9);

    int hold = 0;
    for (int n = 0; n < 20000; ++n) {
        // hold starts at 0, so the first step writes. A drawn hold h keeps the written values for
        // h+1 steps: with h=3, the next write happens four steps later.
        if (hold-- == 0) {
            // Every table slot, the published percentage included, plus the first unused one;
            // the motor half the time gets a real command so that the door reaches its ends.
            for (int slot = 0; slot <= doorClosedPercent + 1; ++slot) block.write(slot, randomSlots.draw());
            if (coin(rng)) block.write(doorMotor, commandValue(rng));
            // One draw in ten gives a hold of up to 300 steps, long enough for a steady motor
            // command to carry the door to an end. The rest give 1 to 8 steps.
            hold = holdKind(rng) == 0 ? longHold(rng) : shortHold(rng);
        }

        std::vector<std::int32_t> before;
        for (int slot = 0; slot < SharedMemory::slotCount; ++slot) before.push_back(block.read(slot));
        const std::int64_t door = model.doorOffset();

        model.step();

        SCOPED_TRACE(::testing::Message() << "seed " << seed << " step " << n);
        const std::int64_t moved = model.doorOffset() - door;
        // Motor 1 moves the door 2 down while it is at -424 or above, so -424 goes to -426 and
        // stops there. Motor 2 moves it 2 up while it is at 0 or below, so 0 goes to 2 and stays.
        // Every other value leaves it still.
        if (before[doorMotor] == 1) {
            ASSERT_EQ(moved, door >= -424 ? -2 : 0);
        } else if (before[doorMotor] == 2) {
            ASSERT_EQ(moved, door <= 0 ? 2 : 0);
        } else {
            ASSERT_EQ(moved, 0);
        }
        ASSERT_GE(model.doorOffset(), -426);
        ASSERT_LE(model.doorOffset(), 2);
        // This holds only if the door starts at an even offset, since every move is 2. In C++ a
        // negative even number % 2 is also 0.
        ASSERT_EQ(model.doorOffset() % 2, 0);
        const int percent = block.read(doorClosedPercent);
        ASSERT_GE(percent, 0);
        ASSERT_LE(percent, 100);
        ASSERT_EQ(percent, model.closedPercent());

        const Rgba8 colour = model.warningColor();
        for (int component : {colour.red, colour.green, colour.blue}) {
            ASSERT_GE(component, 0);
            ASSERT_LE(component, 255);
        }
        ASSERT_EQ(colour.alpha, 120);
        // Only the exact value 1 counts as on; any other random value means off.
        ASSERT_EQ(model.lampOn(), before[lamp] == 1);
        ASSERT_EQ(model.warningOn(), before[warningSwitch] == 1);
        for (int slot = 0; slot < SharedMemory::slotCount; ++slot) {
            // doorClosedPercent is skipped because it is the one slot the step rewrites.
            if (slot != doorClosedPercent) {
                ASSERT_EQ(block.read(slot), before[slot]) << "slot " << slot;
            }
        }

        coverage.fullyOpen = coverage.fullyOpen || model.doorOffset() == -426;
        coverage.pastClosed = coverage.pastClosed || model.doorOffset() == 2;
    }
}

TEST(GarageModelProperty, RandomLearnerWritesKeepEveryInvariant) {
    Coverage coverage;
    for (std::uint32_t seed : {11u, 12u, 13u, 14u, 15u}) {
        runSeed(seed, coverage);
        // A fatal failure inside runSeed only ends that call, so this return stops the later seeds
        // from piling up further failures.
        if (::testing::Test::HasFatalFailure()) return;
    }
    // The random walk must have reached both ends, or the end rules went untested.
    EXPECT_TRUE(coverage.fullyOpen);
    // The upper end is 2, just past closed, since motor 2 keeps moving the door while it is at 0.
    EXPECT_TRUE(coverage.pastClosed);
}

}  // namespace
