#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "simulations/elevator/elevator_model.h"
#include "support/random_slots.h"

using namespace corvane;
using namespace corvane::elevator;

namespace {

// Slots the step rewrites; everything else belongs to the learner's program or the panel.
const std::set<int> sensorSlots{floor1CabinHere,     floor2CabinHere,     floor3CabinHere,
                                floor1DoorNotClosed, floor2DoorNotClosed, floor3DoorNotClosed,
                                floor1DoorFullyOpen, floor2DoorFullyOpen, floor3DoorFullyOpen,
                                errorSignal};
constexpr int lastTableSlot = floor3DoorFullyOpen;

struct Coverage {
    bool top = false;
    bool bottom = false;
    bool doorFullyOpen = false;
    bool error = false;
};

// The change of an offset that a motor value calls for: one unit towards `low` or `high`,
// or one unit back when it already stands at that end; 0 for any other value.
std::int64_t expectedMove(std::int32_t motor, std::int64_t offset, int towardsLow, int towardsHigh,
                          std::int64_t low, std::int64_t high) {
    if (motor == towardsLow) return offset == low ? 1 : -1;
    if (motor == towardsHigh) return offset == high ? -1 : 1;
    return 0;
}

void runSeed(std::uint32_t seed, Coverage& coverage) {
    LocalSharedMemory block;
    ElevatorModel model(block);
    corvane::testing::RandomSlots randomSlots(seed);
    std::mt19937 rng(seed ^ 0x5eedu);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> commandValue(0, 2);
    std::uniform_int_distribution<int> shortHold(1, 8);
    std::uniform_int_distribution<int> longHold(1, 700);
    std::uniform_int_distribution<int> holdKind(0, 9);

    std::vector<int> motorSlots{cabinMotor};
    for (const auto& floor : floorSlots) motorSlots.push_back(floor.doorMotor);

    int hold = 0;
    for (int n = 0; n < 20000; ++n) {
        if (hold-- == 0) {
            // Every table slot, sensors included (a value written there lasts until the next
            // step), plus the first unused one; the motors half the time get a real command
            // so that the cabin and the doors travel to their ends.
            for (int slot = 0; slot <= lastTableSlot + 1; ++slot) block.write(slot, randomSlots.draw());
            for (int slot : motorSlots)
                if (coin(rng)) block.write(slot, commandValue(rng));
            hold = holdKind(rng) == 0 ? longHold(rng) : shortHold(rng);
        }

        std::vector<std::int32_t> before;
        for (int slot = 0; slot < SharedMemory::slotCount; ++slot) before.push_back(block.read(slot));
        const std::int64_t cabin = model.cabinOffset();
        const auto doors = model.doorOffsets();

        model.step();

        SCOPED_TRACE(::testing::Message() << "seed " << seed << " step " << n);
        ASSERT_EQ(model.cabinOffset() - cabin, expectedMove(before[cabinMotor], cabin, 1, 2, 0, 584));
        ASSERT_GE(model.cabinOffset(), 0);
        ASSERT_LE(model.cabinOffset(), 584);
        const int floor = model.currentFloor();
        ASSERT_GE(floor, 0);
        ASSERT_LE(floor, 3);
        for (int i = 0; i < floorCount; ++i) {
            const FloorSlots& slots = floorSlots[i];
            const std::int64_t door = model.doorOffsets()[i];
            ASSERT_EQ(door - doors[i], expectedMove(before[slots.doorMotor], doors[i], 1, 2, -40, 0));
            ASSERT_GE(door, -40);
            ASSERT_LE(door, 0);
            ASSERT_EQ(block.read(slots.cabinHere), floor == i + 1 ? 1 : 0);
            ASSERT_EQ(block.read(slots.doorNotClosed), door < 0 ? 1 : 0);
            ASSERT_EQ(block.read(slots.doorFullyOpen), door == -40 ? 1 : 0);
            coverage.doorFullyOpen = coverage.doorFullyOpen || door == -40;
        }
        // The error signal runs for at most ten counted steps and its slot shows it.
        ASSERT_EQ(model.errorActive(), model.errorTicks() >= 1 && model.errorTicks() <= 10);
        if (model.errorActive()) {
            ASSERT_EQ(block.read(errorSignal), 1);
        }
        for (int slot = 0; slot < SharedMemory::slotCount; ++slot) {
            if (!sensorSlots.contains(slot)) {
                ASSERT_EQ(block.read(slot), before[slot]) << "slot " << slot;
            }
        }

        coverage.top = coverage.top || model.cabinOffset() == 0;
        coverage.bottom = coverage.bottom || model.cabinOffset() == 584;
        coverage.error = coverage.error || model.errorActive();
    }
}

TEST(ElevatorModelProperty, RandomLearnerWritesKeepEveryInvariant) {
    Coverage coverage;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        runSeed(seed, coverage);
        if (::testing::Test::HasFatalFailure()) return;
    }
    // The random walk must have reached the ends, or the end-stop rules went untested.
    EXPECT_TRUE(coverage.top);
    EXPECT_TRUE(coverage.bottom);
    EXPECT_TRUE(coverage.doorFullyOpen);
    EXPECT_TRUE(coverage.error);
}

}  // namespace
