#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/block_snapshot.h"
#include "simulations/elevator/elevator_model.h"
#include "support/random_slots.h"

using namespace corvane;
using namespace corvane::elevator;
using corvane::testing::Snapshot;

namespace {

// Slots the step rewrites; everything else belongs to the learner's program or the panel.
constexpr std::array<int, 10> sensorSlots{floor1CabinHere,     floor2CabinHere,     floor3CabinHere,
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

// Everything one step must have kept, given the block and the offsets before it.
::testing::AssertionResult stepKeptInvariants(const ElevatorModel& model, const SharedMemory& block,
                                              const Snapshot& before, std::int64_t cabinBefore,
                                              const std::array<std::int64_t, floorCount>& doorsBefore) {
    const std::int64_t cabin = model.cabinOffset();
    if (cabin < 0 || cabin > 584) return ::testing::AssertionFailure() << "cabin offset " << cabin;
    if (cabin - cabinBefore != expectedMove(before[cabinMotor], cabinBefore, 1, 2, 0, 584))
        return ::testing::AssertionFailure() << "cabin moved " << cabinBefore << " -> " << cabin << " on motor "
                                             << before[cabinMotor];
    const int floor = model.currentFloor();
    for (int i = 0; i < floorCount; ++i) {
        const FloorSlots& slots = floorSlots[i];
        const std::int64_t door = model.doorOffsets()[i];
        if (door < -40 || door > 0) return ::testing::AssertionFailure() << "door " << i + 1 << " offset " << door;
        if (door - doorsBefore[i] != expectedMove(before[slots.doorMotor], doorsBefore[i], 1, 2, -40, 0))
            return ::testing::AssertionFailure() << "door " << i + 1 << " moved " << doorsBefore[i] << " -> " << door
                                                 << " on motor " << before[slots.doorMotor];
        if (block.read(slots.cabinHere) != (floor == i + 1 ? 1 : 0) ||
            block.read(slots.doorNotClosed) != (door < 0 ? 1 : 0) ||
            block.read(slots.doorFullyOpen) != (door == -40 ? 1 : 0))
            return ::testing::AssertionFailure() << "floor " << i + 1 << " sensors disagree with floor " << floor
                                                 << ", door " << door;
    }
    // The error signal runs for at most ten counted steps, and its slot shows it.
    const std::int64_t ticks = model.errorTicks();
    if (model.errorActive() != (ticks >= 1 && ticks <= 10))
        return ::testing::AssertionFailure() << "error flag " << model.errorActive() << " with " << ticks << " ticks";
    if (model.errorActive() && block.read(errorSignal) != 1)
        return ::testing::AssertionFailure() << "error signal slot " << block.read(errorSignal);
    if (auto slot = corvane::testing::firstChangedSlotOutside(before, block, sensorSlots))
        return ::testing::AssertionFailure() << "the step changed slot " << *slot;
    return ::testing::AssertionSuccess();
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
    for (int n = 0; n < 8000; ++n) {
        if (hold-- == 0) {
            // Every table slot, sensors included (a value written there lasts until the next
            // step), plus the first unused one; the motors half the time get a real command
            // so that the cabin and the doors travel to their ends.
            for (int slot = 0; slot <= lastTableSlot + 1; ++slot) block.write(slot, randomSlots.draw());
            for (int slot : motorSlots)
                if (coin(rng)) block.write(slot, commandValue(rng));
            hold = holdKind(rng) == 0 ? longHold(rng) : shortHold(rng);
        }

        const Snapshot before = corvane::testing::snapshot(block);
        const std::int64_t cabin = model.cabinOffset();
        const auto doors = model.doorOffsets();
        model.step();
        ASSERT_TRUE(stepKeptInvariants(model, block, before, cabin, doors)) << "seed " << seed << " step " << n;

        coverage.top = coverage.top || model.cabinOffset() == 0;
        coverage.bottom = coverage.bottom || model.cabinOffset() == 584;
        for (std::int64_t door : model.doorOffsets()) coverage.doorFullyOpen = coverage.doorFullyOpen || door == -40;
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
