#include <gtest/gtest.h>

#include <climits>

#include "support/block_snapshot.h"
#include "simulations/elevator/elevator_model.h"
#include "simulations/kit/sim_clock.h"
#include "simulations/registry.h"

using namespace corvane;
using namespace corvane::elevator;
using namespace std::chrono_literals;

namespace {

constexpr int up = static_cast<int>(CabinCommand::up);
constexpr int down = static_cast<int>(CabinCommand::down);
constexpr int open = static_cast<int>(DoorCommand::open);
constexpr int close = static_cast<int>(DoorCommand::close);

class ElevatorModelTest : public ::testing::Test {
protected:
    void steps(int count) {
        for (int i = 0; i < count; ++i) model.step();
    }
    // Drives the cabin from the top to a floor position without touching the end stop.
    void parkCabinAt(int floor) {
        block.write(cabinMotor, down);
        steps(static_cast<int>(ElevatorModel::floorPositions[floor - 1]));
        block.write(cabinMotor, 0);
        ASSERT_EQ(model.currentFloor(), floor);
        ASSERT_FALSE(model.errorActive());
    }
    void expectFreshState() {
        EXPECT_EQ(model.cabinOffset(), 0);
        EXPECT_EQ(model.doorOffsets(), (std::array<std::int64_t, 3>{0, 0, 0}));
        EXPECT_FALSE(model.errorActive());
        EXPECT_EQ(model.errorTicks(), 0);
        EXPECT_EQ(model.currentFloor(), 3);
        for (int slot = 0; slot < SharedMemory::slotCount; ++slot)
            EXPECT_EQ(block.read(slot), slot == floor3CabinHere ? 1 : 0) << "slot " << slot;
    }

    LocalSharedMemory block;
    ElevatorModel model{block};
};

TEST_F(ElevatorModelTest, ConstructionAndResetLeaveOnlyTheTopFloorSensorSet) {
    expectFreshState();

    // Every kind of state away from the initial one, then a block full of the learner's values.
    block.write(cabinMotor, down);
    block.write(floor1DoorMotor, open);
    steps(100);
    block.write(cabinMotor, up);
    steps(200);  // bounces at the top: the error signal is running
    ASSERT_TRUE(model.errorActive());
    for (int slot = 0; slot < SharedMemory::slotCount; ++slot) block.write(slot, 7);

    model.reset();
    expectFreshState();

    // A block that already holds values when the model is built is cleared too.
    LocalSharedMemory dirty;
    for (int slot = 0; slot < SharedMemory::slotCount; ++slot) dirty.write(slot, -3);
    ElevatorModel fresh(dirty);
    for (int slot = 0; slot < SharedMemory::slotCount; ++slot)
        EXPECT_EQ(dirty.read(slot), slot == floor3CabinHere ? 1 : 0) << "slot " << slot;
}

// Travel between floors at speed 1 on the model's own ticker, fed 16 ms display frames.
TEST_F(ElevatorModelTest, TravelTimesBetweenFloors) {
    struct Row {
        int from;
        int to;
        int steps;
    };
    const Row rows[] = {{3, 2, 292}, {3, 1, 584}, {2, 1, 292}, {1, 2, 292}, {1, 3, 584}, {2, 3, 292}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "floor " << row.from << " to " << row.to);
        model.reset();
        if (row.from != 3) parkCabinAt(row.from);
        SimClock clock(model.tickers());
        block.write(cabinMotor, row.to < row.from ? down : up);
        const auto target = ElevatorModel::floorPositions[row.to - 1];
        int ran = 0;
        Micros simulated{0};
        while (model.cabinOffset() != target && ran < 1000) {
            ran += clock.advance(16ms);
            simulated += 16ms;
        }
        EXPECT_EQ(ran, row.steps);
        EXPECT_EQ(simulated, Micros{16000} * row.steps);  // 584 steps: 9.344 s
        EXPECT_EQ(model.currentFloor(), row.to);
        EXPECT_EQ(block.read(floorSlots[row.to - 1].cabinHere), 1);
        EXPECT_FALSE(model.errorActive());
    }
    EXPECT_EQ(model.tickers().size(), 1u);
    EXPECT_EQ(model.tickers()[0].period(), 16ms);
}

TEST_F(ElevatorModelTest, CurrentFloorAlongTheWholeShaft) {
    struct Range {
        std::int64_t first;
        std::int64_t last;
        int floor;
    };
    // Floors 1 and 2 count one unit either side of their position; floor 3 only exactly at 0.
    const Range ranges[] = {{1, 290, 0}, {291, 293, 2}, {294, 582, 0}, {583, 584, 1}};
    block.write(cabinMotor, down);
    for (const Range& range : ranges) {
        for (std::int64_t offset = range.first; offset <= range.last; ++offset) {
            model.step();
            ASSERT_EQ(model.cabinOffset(), offset);
            ASSERT_EQ(model.currentFloor(), range.floor) << "offset " << offset;
            for (int floor = 1; floor <= floorCount; ++floor)
                ASSERT_EQ(block.read(floorSlots[floor - 1].cabinHere), floor == range.floor ? 1 : 0)
                    << "offset " << offset << " floor " << floor;
        }
    }
}

// A motor held against an end stop bounces the cabin; the error signal reads 1 for ten
// steps and 0 for the next two, over and over, and hits while it runs do not lengthen it.
TEST_F(ElevatorModelTest, CabinBouncesAtBothEndStopsWithARepeatingErrorSignal) {
    struct Row {
        const char* end;
        int command;
        std::int64_t atEnd;
        std::int64_t bounced;
    };
    const Row rows[] = {{"top", up, 0, 1}, {"bottom", down, 584, 583}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.end);
        model.reset();
        if (row.atEnd != 0) parkCabinAt(1);
        block.write(cabinMotor, row.command);
        for (int n = 1; n <= 48; ++n) {
            model.step();
            const bool signal = (n - 1) % 12 < 10;
            ASSERT_EQ(model.cabinOffset(), n % 2 == 1 ? row.bounced : row.atEnd) << "step " << n;
            ASSERT_EQ(block.read(errorSignal), signal ? 1 : 0) << "step " << n;
            ASSERT_EQ(model.errorActive(), signal) << "step " << n;
        }
        EXPECT_EQ(block.read(cabinMotor), row.command);  // the command is never cleared
    }
}

TEST_F(ElevatorModelTest, DoorOpensFullyInFortyStepsThenBouncesAgainstItsStop) {
    block.write(floor2DoorMotor, open);
    model.step();
    EXPECT_EQ(block.read(floor2DoorNotClosed), 1);
    EXPECT_EQ(block.read(floor2DoorFullyOpen), 0);
    steps(38);
    EXPECT_EQ(model.doorOffsets()[1], -39);
    EXPECT_EQ(block.read(floor2DoorFullyOpen), 0);
    model.step();
    EXPECT_EQ(model.doorOffsets()[1], -40);
    EXPECT_EQ(block.read(floor2DoorFullyOpen), 1);
    EXPECT_FALSE(model.errorActive());

    model.step();  // pushes past the stop
    EXPECT_EQ(model.doorOffsets()[1], -39);
    EXPECT_EQ(block.read(floor2DoorFullyOpen), 0);
    EXPECT_EQ(block.read(floor2DoorNotClosed), 1);
    EXPECT_TRUE(model.errorActive());
    EXPECT_EQ(block.read(errorSignal), 1);
    model.step();
    EXPECT_EQ(model.doorOffsets()[1], -40);
    EXPECT_EQ(block.read(floor2DoorFullyOpen), 1);

    // The other floors saw nothing.
    for (int i : {0, 2}) {
        EXPECT_EQ(model.doorOffsets()[i], 0);
        EXPECT_EQ(block.read(floorSlots[i].doorNotClosed), 0);
        EXPECT_EQ(block.read(floorSlots[i].doorFullyOpen), 0);
    }

    // Closing takes forty steps back to 0.
    block.write(floor2DoorMotor, close);
    steps(40);
    EXPECT_EQ(model.doorOffsets()[1], 0);
    EXPECT_EQ(block.read(floor2DoorNotClosed), 0);
}

TEST_F(ElevatorModelTest, ClosingAClosedDoorBouncesItAjar) {
    for (int floor = 1; floor <= floorCount; ++floor) {
        SCOPED_TRACE(::testing::Message() << "floor " << floor);
        model.reset();
        const FloorSlots& slots = floorSlots[floor - 1];
        block.write(slots.doorMotor, close);
        for (int n = 1; n <= 6; ++n) {
            model.step();
            const bool ajar = n % 2 == 1;
            ASSERT_EQ(model.doorOffsets()[floor - 1], ajar ? -1 : 0) << "step " << n;
            ASSERT_EQ(block.read(slots.doorNotClosed), ajar ? 1 : 0) << "step " << n;
            ASSERT_EQ(block.read(slots.doorFullyOpen), 0);
        }
        EXPECT_TRUE(model.errorActive());
        EXPECT_EQ(block.read(errorSignal), 1);
    }
}

// Nothing links the cabin to the doors: it travels with a door open, and a door opens
// where the cabin is not, neither of them raising the error.
TEST_F(ElevatorModelTest, CabinAndDoorsMoveIndependently) {
    block.write(floor3DoorMotor, open);  // where the cabin leaves from
    block.write(floor1DoorMotor, open);  // where no cabin is
    block.write(cabinMotor, down);
    steps(40);
    EXPECT_EQ(model.cabinOffset(), 40);
    EXPECT_EQ(model.currentFloor(), 0);
    EXPECT_EQ(model.doorOffsets(), (std::array<std::int64_t, 3>{-40, 0, -40}));
    EXPECT_EQ(block.read(floor1DoorFullyOpen), 1);
    EXPECT_EQ(block.read(floor3DoorFullyOpen), 1);
    for (int i = 0; i < floorCount; ++i) EXPECT_EQ(block.read(floorSlots[i].cabinHere), 0);
    EXPECT_FALSE(model.errorActive());
    EXPECT_EQ(block.read(errorSignal), 0);
}

TEST_F(ElevatorModelTest, ValuesOtherThanTheCommandsMoveNothing) {
    for (int value : {0, 3, 5, -1, -2, 256, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(value);
        model.reset();
        parkCabinAt(2);
        block.write(cabinMotor, down);
        model.step();  // mid-shaft, moving
        for (int i = 0; i < floorCount; ++i) block.write(floorSlots[i].doorMotor, value);
        block.write(cabinMotor, value);
        steps(50);
        EXPECT_EQ(model.cabinOffset(), 293);
        EXPECT_EQ(model.doorOffsets(), (std::array<std::int64_t, 3>{0, 0, 0}));
        EXPECT_FALSE(model.errorActive());
        EXPECT_EQ(block.read(errorSignal), 0);
        EXPECT_EQ(block.read(cabinMotor), value);
    }
}

TEST_F(ElevatorModelTest, AStepWritesOnlyTheSensorSlots) {
    constexpr std::array<int, 10> sensors{floor1CabinHere,     floor2CabinHere,     floor3CabinHere,
                                          floor1DoorNotClosed, floor2DoorNotClosed, floor3DoorNotClosed,
                                          floor1DoorFullyOpen, floor2DoorFullyOpen, floor3DoorFullyOpen,
                                          errorSignal};
    for (int slot = 0; slot < SharedMemory::slotCount; ++slot) block.write(slot, 1000 + slot);
    block.write(cabinMotor, up);  // against the top stop: the error slot is written as well
    for (int i = 0; i < floorCount; ++i) block.write(floorSlots[i].doorMotor, open);
    const auto before = corvane::testing::snapshot(block);

    steps(3);
    EXPECT_EQ(corvane::testing::firstChangedSlotOutside(before, block, sensors), std::nullopt);
    EXPECT_EQ(block.read(errorSignal), 1);
    EXPECT_EQ(block.read(floor3CabinHere), 0);  // at offset 1 after the third step
}

TEST_F(ElevatorModelTest, AClosedBlockStopsEverythingButBreaksNothing) {
    block.write(cabinMotor, down);
    steps(10);
    block.close();
    steps(10);
    EXPECT_EQ(model.cabinOffset(), 10);
    model.reset();
    EXPECT_EQ(model.cabinOffset(), 0);
    EXPECT_EQ(model.currentFloor(), 3);
}

TEST(ElevatorRegistry, TheElevatorEntryBuildsAPublishedModel) {
    LocalSharedMemory block;
    const ModuleDescriptor* descriptor = findSimulation("elevator");
    ASSERT_NE(descriptor, nullptr);
    ASSERT_TRUE(descriptor->createModel);
    auto model = descriptor->createModel(block, {});
    ASSERT_NE(dynamic_cast<ElevatorModel*>(model.get()), nullptr);
    EXPECT_EQ(block.read(floor3CabinHere), 1);
}

}  // namespace
