/*
 * Unit tests for GarageModel over a LocalSharedMemory block. They cover construction and reset,
 * the length of travel in each direction, rounding of the closed percentage, motor values other
 * than the two commands, clamping of the warning colour, the lamp and switch reads, the slots a
 * step may write, behaviour after the block is closed, and the registry entry. Most tests drive
 * the model directly through step(). One test instead advances a SimClock built on the model's
 * tickers to check the simulated time as well.
 */
#include <gtest/gtest.h>

#include <climits>

#include "support/block_snapshot.h"
#include "simulations/garage/garage_model.h"
#include "simulations/kit/sim_clock.h"
#include "simulations/registry.h"

using namespace corvane;
using namespace corvane::garage;
using namespace std::chrono_literals;

namespace {

constexpr int open = static_cast<int>(DoorCommand::open);
constexpr int close = static_cast<int>(DoorCommand::close);

class GarageModelTest : public ::testing::Test {
protected:
    void steps(int count) {
        for (int i = 0; i < count; ++i) model.step();
    }
    // 213 strides of -2 take the door from 0 to -426, the end that lies one stride past -424.
    void openFully() {
        block.write(doorMotor, open);
        steps(213);
        ASSERT_EQ(model.doorOffset(), -426);
    }
    // A fresh or reset model has the door at 0 and publishes 100, and every other slot of its
    // block reads 0.
    void expectFreshState() {
        EXPECT_EQ(model.doorOffset(), 0);
        EXPECT_EQ(model.closedPercent(), 100);
        for (int slot = 0; slot < SharedMemory::slotCount; ++slot)
            EXPECT_EQ(block.read(slot), slot == doorClosedPercent ? 100 : 0) << "slot " << slot;
    }

    // block is declared before model so that it is constructed first, because the model's
    // constructor writes the published percentage into it.
    LocalSharedMemory block;
    GarageModel model{block};
};

TEST_F(GarageModelTest, ConstructionAndResetCloseTheDoorAndClearTheBlock) {
    expectFreshState();

    openFully();
    // Dirtying every slot before reset checks that reset clears the block as well as moving the
    // door home.
    for (int slot = 0; slot < SharedMemory::slotCount; ++slot) block.write(slot, 9);
    model.reset();
    expectFreshState();

    LocalSharedMemory dirty;
    for (int slot = 0; slot < SharedMemory::slotCount; ++slot) dirty.write(slot, -4);
    // Constructing a model over a dirty block also clears it and publishes 100.
    GarageModel fresh(dirty);
    for (int slot = 0; slot < SharedMemory::slotCount; ++slot)
        EXPECT_EQ(dirty.read(slot), slot == doorClosedPercent ? 100 : 0) << "slot " << slot;
}

// The end is tested before the move, so opening stops one stride past -424: 213 steps,
// 6.603 s at speed 1 on the model's own 31 ms ticker.
TEST_F(GarageModelTest, OpeningTakes213StepsAndEndsOneStridePastNominal) {
    // The clock runs the model's tickers; each 31 ms advance returns the number of steps it ran,
    // which the loop sums into ran.
    SimClock clock(model.tickers());
    block.write(doorMotor, open);
    int ran = 0;
    Micros simulated{0};
    int lastPercent = 100;
    while (model.doorOffset() != -426 && ran < 1000) {
        ran += clock.advance(31ms);
        simulated += 31ms;
        // Each step moves the door by exactly -2, so the offset after n steps is -2n.
        ASSERT_EQ(model.doorOffset(), -2 * ran);
        const int percent = block.read(doorClosedPercent);
        ASSERT_LE(percent, lastPercent);
        lastPercent = percent;
        // -212 is half of the nominal 424 travel, so the published percentage reads 50 there.
        if (model.doorOffset() == -212) {
            EXPECT_EQ(percent, 50);
        }
    }
    EXPECT_EQ(ran, 213);
    // 213 steps of 31 ms each give 6603 ms.
    EXPECT_EQ(simulated, 6603ms);
    EXPECT_EQ(block.read(doorClosedPercent), 0);

    steps(20);
    EXPECT_EQ(model.doorOffset(), -426);
    EXPECT_EQ(block.read(doorMotor), open);  // the command is never cleared
    EXPECT_EQ(model.tickers().size(), 1u);
}

// From -426 the door needs 213 strides of +2 to reach 0. Because the end check allows a move at 0,
// one more step carries it to 2.
TEST_F(GarageModelTest, ClosingReturnsIn213StepsThenOvershootsOnceToPlusTwo) {
    openFully();
    block.write(doorMotor, close);
    steps(213);
    EXPECT_EQ(model.doorOffset(), 0);
    EXPECT_EQ(block.read(doorClosedPercent), 100);
    model.step();
    EXPECT_EQ(model.doorOffset(), 2);
    EXPECT_EQ(block.read(doorClosedPercent), 100);
    steps(20);
    EXPECT_EQ(model.doorOffset(), 2);

    // Straight after a reset the door is at 0 and a close command still moves it once.
    model.reset();
    block.write(doorMotor, close);
    steps(5);
    // Only one of the five steps moved the door; at 2 the check fails and the door holds.
    EXPECT_EQ(model.doorOffset(), 2);
}

TEST_F(GarageModelTest, ClosedPercentRoundsToTheNearestAndStaysInRange) {
    struct Row {
        std::int64_t offset;
        int percent;
    };
    // |offset + 424| / 424 * 100: -2 gives 99.53, -4 gives 99.06, -214 gives 49.53,
    // -422 gives 0.47, -426 gives 0.47 too.
    const Row rows[] = {{0, 100}, {-2, 100}, {-4, 99}, {-212, 50}, {-214, 50}, {-216, 49},
                        {-422, 0}, {-424, 0}, {-426, 0}};
    block.write(doorMotor, open);
    for (const Row& row : rows) {
        // Rows run from 0 towards -426, so the stride count (current - target) / 2 is never
        // negative; for example, from -4 to -212 it is 104 steps.
        steps(static_cast<int>((model.doorOffset() - row.offset) / 2));
        ASSERT_EQ(model.doorOffset(), row.offset);
        EXPECT_EQ(model.closedPercent(), row.percent) << "offset " << row.offset;
        EXPECT_EQ(block.read(doorClosedPercent), row.percent) << "offset " << row.offset;
    }
}

// Any motor value other than the open and close commands holds the door. After 10 opening steps
// the door is at -20, and |-20 + 424| / 424 * 100 = 95.28, which publishes 95.
TEST_F(GarageModelTest, OtherMotorValuesLeaveTheDoorButStillPublish) {
    for (int value : {0, 3, -1, -2, 12, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(value);
        model.reset();
        block.write(doorMotor, open);
        steps(10);
        block.write(doorMotor, value);
        for (int n = 0; n < 5; ++n) {
            block.write(doorClosedPercent, 777);  // the learner scribbles over the sensor
            model.step();
            EXPECT_EQ(model.doorOffset(), -20);
            // Each step republishes 95 over the 777 written just before it.
            EXPECT_EQ(block.read(doorClosedPercent), 95);
        }
    }
}

// Each of the three components is clamped separately to 0..255, including the int32 extremes, and
// alpha is always 120 for every row.
TEST_F(GarageModelTest, WarningColourClampsEachComponent) {
    struct Row {
        std::int32_t red, green, blue;
        Rgba8 colour;
    };
    const Row rows[] = {
        {300, -5, 128, {255, 0, 128, 120}},
        {INT32_MIN, INT32_MAX, 255, {0, 255, 255, 120}},
        {0, 256, -1, {0, 255, 0, 120}},
        {1, 254, 100, {1, 254, 100, 120}},
    };
    for (const Row& row : rows) {
        block.write(warningRed, row.red);
        block.write(warningGreen, row.green);
        block.write(warningBlue, row.blue);
        const Rgba8 colour = model.warningColor();
        EXPECT_EQ(colour, row.colour) << row.red << " " << row.green << " " << row.blue << " gave " << colour.red
                                      << " " << colour.green << " " << colour.blue << " " << colour.alpha;
    }
}

TEST_F(GarageModelTest, LampAndWarningLightAreOnOnlyForExactlyOne) {
    // 257 is included because its low byte is 1; it must still read as off, so the value is
    // compared whole and not truncated to a byte.
    for (std::int32_t value : {1, 0, 2, -1, 257, INT32_MIN, INT32_MAX}) {
        block.write(lamp, value);
        block.write(warningSwitch, value);
        EXPECT_EQ(model.lampOn(), value == 1) << value;
        EXPECT_EQ(model.warningOn(), value == 1) << value;
    }
    // The lamp and the switch are read from separate slots, so different values give different
    // answers.
    block.write(lamp, 1);
    block.write(warningSwitch, 0);
    EXPECT_TRUE(model.lampOn());
    EXPECT_FALSE(model.warningOn());
}

TEST_F(GarageModelTest, AStepWritesOnlyTheClosedPercentage) {
    // Filling every slot with a distinct value 500 + slot makes any stray write by a step visible.
    for (int slot = 0; slot < SharedMemory::slotCount; ++slot) block.write(slot, 500 + slot);
    block.write(doorMotor, open);
    const auto before = corvane::testing::snapshot(block);

    steps(250);  // past the end of travel
    EXPECT_EQ(corvane::testing::firstChangedSlotOutside(before, block, std::array<int, 1>{doorClosedPercent}),
              std::nullopt);
    // The door ended at -426, and |-426 + 424| / 424 * 100 = 0.47 rounds to 0.
    EXPECT_EQ(block.read(doorClosedPercent), 0);
}

// After close, steps leave the door where it was. Every read then behaves as if its slot held 0:
// the lamp and warning are off and the colour is black with alpha 120. reset still brings the door
// back to 0.
TEST_F(GarageModelTest, AClosedBlockLeavesTheDoorWhereItIs) {
    block.write(doorMotor, open);
    block.write(lamp, 1);
    block.write(warningSwitch, 1);
    block.write(warningRed, 200);
    steps(10);
    block.close();
    steps(10);
    EXPECT_EQ(model.doorOffset(), -20);
    EXPECT_FALSE(model.lampOn());
    EXPECT_FALSE(model.warningOn());
    EXPECT_EQ(model.warningColor(), (Rgba8{0, 0, 0, 120}));
    model.reset();
    EXPECT_EQ(model.doorOffset(), 0);
}

// The registry's "garage" entry builds a GarageModel, and that model publishes 100 into the block
// as soon as it is constructed.
TEST(GarageRegistry, TheGarageEntryBuildsAPublishedModel) {
    LocalSharedMemory block;
    const ModuleDescriptor* descriptor = findSimulation("garage");
    ASSERT_NE(descriptor, nullptr);
    ASSERT_TRUE(descriptor->createModel);
    auto model = descriptor->createModel(block, {});
    ASSERT_NE(dynamic_cast<GarageModel*>(model.get()), nullptr);
    EXPECT_EQ(block.read(doorClosedPercent), 100);
}

}  // namespace
