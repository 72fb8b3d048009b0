#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <memory>
#include <stdexcept>

#include "lidar_reference.h"
#include "support/track_masks.h"
#include "simulations/kit/round_even.h"
#include "simulations/registry.h"
#include "simulations/room/room_model.h"
#include "simulations/self_driving/degrees.h"
#include "simulations/self_driving/self_driving_model.h"
#include "simulations/self_driving/self_driving_slots.h"

using namespace corvane;
using namespace corvane::self_driving;
using corvane::testing::drawLine;
using corvane::testing::emptyTrack;
using corvane::testing::referenceScan;

namespace {

constexpr std::int64_t startX = 492;
constexpr std::int64_t startY = 533;

struct Car {
    explicit Car(ImageMask mask = emptyTrack()) : model(block, std::move(mask)) {}
    void command(std::int32_t drive, std::int32_t steering) {
        block.write(driveSlot, drive);
        block.write(steeringSlot, steering);
    }
    void steps(int count) {
        for (int n = 0; n < count; ++n) model.step();
    }
    double centerDistanceTo(double x, double y) const {
        return std::hypot(model.centerX() - x, model.centerY() - y);
    }
    LocalSharedMemory block;
    SelfDrivingModel model;
};

// Walls around the start (492, 533), at distances a hand can check on the straight rays.
ImageMask wallsAroundStart() {
    ImageMask mask = emptyTrack();
    drawLine(mask, 550, 400, 550, 700);  // 58 to the right
    drawLine(mask, 400, 450, 600, 450);  // 83 ahead
    drawLine(mask, 400, 400, 400, 700);  // 92 to the left
    drawLine(mask, 400, 640, 600, 640);  // 107 behind: out of range
    return mask;
}

// The cell that ray i's j-th probe looks at.
std::pair<int, int> probeCell(std::int64_t pivotX, std::int64_t pivotY, double heading, int i, int j) {
    const double theta = static_cast<double>(roundEven(heading) + i);
    return {static_cast<int>(pivotX + roundEven(j * std::cos(radians(theta)))),
            static_cast<int>(pivotY - roundEven(j * std::sin(radians(theta))))};
}

std::array<int, lidarSlotCount> lidarSlots(const SharedMemory& block) {
    std::array<int, lidarSlotCount> slots{};
    for (int k = 0; k < lidarSlotCount; ++k) slots[static_cast<std::size_t>(k)] = block.read(lidarFirstSlot + k);
    return slots;
}

}  // namespace

TEST(RoundEven, ExactHalvesGoToTheEvenNeighbour) {
    const struct {
        double x;
        std::int64_t expected;
    } cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},       {3.5, 4},   {-0.5, 0},        {-1.5, -2},
                 {-2.5, -2}, {2.4999999, 2}, {2.5000001, 3}, {-2.6, -3}, {7.0, 7},   {-7.0, -7},
                 {0.49999999999999994, 0}, {359.5, 360}, {-360.5, -360}, {1e15 + 0.5, 1000000000000000}};
    for (const auto& c : cases) EXPECT_EQ(roundEven(c.x), c.expected) << c.x;
}

TEST(SelfDrivingModel, ResetPlacesTheCarAndPublishesTheScanOnly) {
    Car car(wallsAroundStart());
    for (int slot = 0; slot < SharedMemory::slotCount; ++slot) car.block.write(slot, 7);
    car.command(1, 30);
    car.steps(5);
    car.model.reset();

    EXPECT_EQ(car.model.carLeft(), 454);
    EXPECT_EQ(car.model.carTop(), 494);
    EXPECT_EQ(car.model.pivotX(), startX);
    EXPECT_EQ(car.model.pivotY(), startY);
    EXPECT_EQ(car.model.centerX(), 492.0);
    EXPECT_EQ(car.model.centerY(), 533.0);
    EXPECT_EQ(car.model.heading(), 0.0);
    EXPECT_EQ(car.model.steering(), 0.0);
    EXPECT_EQ(car.model.previousSteering(), 0.0);
    EXPECT_EQ(car.model.turnRadius(), 0.0);
    EXPECT_EQ(car.model.turnCenterX(), 492.0);
    EXPECT_EQ(car.model.turnCenterY(), 533.0);
    for (int slot = lidarSlotCount; slot < SharedMemory::slotCount; ++slot)
        EXPECT_EQ(car.block.read(slot), 0) << "slot " << slot;
    const auto expected = referenceScan(car.model.mask(), startX, startY, 0.0, 0);
    EXPECT_EQ(lidarSlots(car.block), expected.distances);
    EXPECT_EQ(car.model.lidarLines(), expected.lines);
}

TEST(SelfDrivingModel, WallsReportTheDistancesOfTheProbeRules) {
    Car car(wallsAroundStart());
    // Straight rays probe along a row or a column (the cosines of 90° and 270° are not
    // exactly 0, but far below a half).
    EXPECT_EQ(car.block.read(lidarRightRay), 58);
    EXPECT_EQ(car.block.read(lidarFirstSlot + 180), 58);
    EXPECT_EQ(car.block.read(lidarAheadRay), 83);
    EXPECT_EQ(car.block.read(lidarLeftRay), 92);
    EXPECT_EQ(car.block.read(lidarBehindRay), lidarNothingSeen);  // the wall is 107 away
    // Ray 22 at 44°: x = 492 + roundEven(j·0.71934) first reaches the wall at 550 for
    // j = 80 (57.55 → 58), where y = 533 − roundEven(55.57) = 477 lies on it.
    EXPECT_EQ(car.block.read(22), 80);
    // Drawn rays: every seventh, from the centre to the hit cell.
    const auto& lines = car.model.lidarLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), LidarLine{492, 533, 550, 533}), lines.end());
    int drawable = 0;
    for (int k = 0; k < lidarSlotCount; k += 7) drawable += car.block.read(k) != 0;
    EXPECT_EQ(static_cast<int>(lines.size()), drawable);
    for (const auto& line : lines) {
        EXPECT_EQ(line.startX, startX);
        EXPECT_EQ(line.startY, startY);
        EXPECT_TRUE(car.model.mask().at(static_cast<int>(line.endX), static_cast<int>(line.endY)));
    }
}

TEST(Lidar, ProbesOffTheMaskAreSkippedNotHits) {
    ImageMask mask = emptyTrack();
    drawLine(mask, 10, 0, 10, 806);
    drawLine(mask, 640, 299, 680, 299);  // where a row-wrapping probe from x < 0 would land
    mask.set(680, 300);
    const Lidar lidar(mask);
    LocalSharedMemory block;
    std::vector<LidarLine> lines;
    const struct {
        std::int64_t x, y;
        int ray;
        int expected;
    } cases[] = {
        {-50, 300, lidarRightRay, 60},            // enters the mask at j = 50, wall at x = 10
        {650, 300, lidarRightRay, 30},            // the last column is on the mask
        {650, 301, lidarRightRay, 0},             // leaves the mask at j = 31
        {340, -150, lidarBehindRay, 0},           // never reaches the mask within 100
        {340, 900, lidarAheadRay, 0},             // below the mask, nothing on its way up
        {10, 900, lidarAheadRay, 94},             // comes onto the mask at y = 806, on a line
        {-200, 300, lidarRightRay, 0},            // too far left
        {700, 300, lidarLeftRay, 20},             // from the right, hits the cell at 680
    };
    for (const auto& c : cases) {
        lidar.scan(block, c.x, c.y, 0.0, 0, lines);
        EXPECT_EQ(block.read(lidarFirstSlot + c.ray), c.expected) << c.x << "," << c.y << " ray " << c.ray;
        const auto expected = referenceScan(mask, c.x, c.y, 0.0, 0);
        EXPECT_EQ(lidarSlots(block), expected.distances) << c.x << "," << c.y;
    }
}

TEST(Lidar, RefusesAMaskOfAnotherSize) {
    EXPECT_THROW(Lidar(ImageMask(680, 807)), std::invalid_argument);
    EXPECT_THROW(Lidar(ImageMask(681, 806)), std::invalid_argument);
    ImageMask truncated = emptyTrack();
    truncated.bytes.pop_back();
    EXPECT_THROW(Lidar(std::move(truncated)), std::invalid_argument);
    LocalSharedMemory block;
    EXPECT_THROW(SelfDrivingModel(block, ImageMask{}), std::invalid_argument);
}

TEST(SelfDrivingModel, DrivesStraightOneUnitPerStepWhateverTheDriveValue) {
    const struct {
        std::int32_t drive;
        double dy;
    } cases[] = {{1, -1}, {2, -1}, {INT32_MAX, -1}, {-1, 1}, {-7, 1}, {INT32_MIN, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drive);
        Car car;
        car.block.write(collisionSlot, 1);
        car.command(c.drive, 0);
        for (int n = 1; n <= 50; ++n) {
            car.model.step();
            ASSERT_EQ(car.model.centerY(), 533.0 + n * c.dy);
            ASSERT_NEAR(car.model.centerX(), 492.0, 1e-9);
            ASSERT_EQ(car.model.carLeft(), 454);
            ASSERT_EQ(car.model.carTop(), 494 + n * static_cast<std::int64_t>(c.dy));
            ASSERT_EQ(car.block.read(collisionSlot), 0);
        }
        EXPECT_EQ(car.model.heading(), 0.0);
    }
}

TEST(SelfDrivingModel, StandingCarTakesNothingOfTheSteering) {
    Car car;
    car.block.write(collisionSlot, 1);
    car.command(0, 30);
    car.steps(5);
    EXPECT_EQ(car.model.steering(), 0.0);
    EXPECT_EQ(car.model.heading(), 0.0);
    EXPECT_EQ(car.model.centerY(), 533.0);
    EXPECT_EQ(car.block.read(collisionSlot), 1);  // only a driven step clears it
    EXPECT_EQ(car.block.read(steeringSlot), 30);

    // Driven again, the angle is taken as a change: one step in place, then the turn.
    car.command(1, 30);
    car.model.step();
    EXPECT_EQ(car.model.steering(), 30.0);
    EXPECT_EQ(car.model.heading(), 0.0);
    EXPECT_NEAR(car.centerDistanceTo(492, 533), 0.0, 1e-9);
    EXPECT_EQ(car.block.read(collisionSlot), 0);
    car.model.step();
    EXPECT_NEAR(car.model.heading(), 0.5, 1e-12);
}

TEST(SelfDrivingModel, SteadySteeringRunsOnACircleOfRadius35OverSine) {
    const struct {
        std::int32_t slot;
        std::int32_t drive;
        double angle;
    } cases[] = {{30, 1, 30},    {60, 1, 60},         {-45, 1, -45},       {1, 1, 1},
                 {100, 1, 60},   {-100, 1, -60},      {INT32_MAX, 2, 60}, {INT32_MIN, 1, -60},
                 {30, -1, 30},   {-60, INT32_MIN, -60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "steering slot " << c.slot << " drive " << c.drive);
        Car car;
        car.command(c.drive, c.slot);
        const double sine = std::sin(radians(c.angle));
        const double radius = 35.0 / sine;
        const double turn = c.drive > 0 ? sine : -sine;

        // The first step with a new angle builds the circle through the whole-unit
        // centre and leaves the car where it is.
        car.model.step();
        EXPECT_EQ(car.model.steering(), c.angle);
        EXPECT_DOUBLE_EQ(car.model.turnRadius(), radius);
        EXPECT_EQ(car.model.heading(), 0.0);
        EXPECT_NEAR(car.centerDistanceTo(492, 533), 0.0, 1e-9);
        EXPECT_EQ(car.model.carLeft(), 454);
        EXPECT_EQ(car.model.carTop(), 494);
        // Positive steering turns left: the circle's centre lies left of the car.
        EXPECT_NEAR(car.model.turnCenterX(), 492.0 - radius, 1e-9);
        EXPECT_NEAR(car.model.turnCenterY(), 533.0, 1e-9);

        for (int n = 1; n <= 40; ++n) {
            const double x = car.model.centerX(), y = car.model.centerY();
            car.model.step();
            ASSERT_NEAR(car.model.heading(), n * turn, 1e-9) << n;
            ASSERT_NEAR(car.centerDistanceTo(car.model.turnCenterX(), car.model.turnCenterY()),
                        std::abs(radius), 1e-9);
            // Every step covers the same arc, 35·π/180 units, whatever the angle.
            const double arc = 35.0 * std::numbers::pi / 180.0;
            ASSERT_NEAR(car.centerDistanceTo(x, y), arc, 1e-4);
        }
        // Forward goes up the screen, backward down; positive steering bends to the left.
        if (c.drive > 0) {
            EXPECT_LT(car.model.centerY(), 533.0);
        } else {
            EXPECT_GT(car.model.centerY(), 533.0);
        }
        EXPECT_EQ(car.model.centerX() < 492.0, c.angle > 0);
    }
}

TEST(SelfDrivingModel, NewAngleMakesOnePauseButStraighteningMakesNone) {
    Car car;
    car.command(1, 30);
    car.steps(10);
    const double heading = car.model.heading();

    car.command(1, 45);  // a new circle through the whole-unit centre: no advance
    car.model.step();
    EXPECT_EQ(car.model.heading(), heading);
    EXPECT_NEAR(car.centerDistanceTo(static_cast<double>(car.model.pivotX()),
                                     static_cast<double>(car.model.pivotY())),
                0.0, 1e-9);

    const double x = car.model.centerX(), y = car.model.centerY();
    car.command(1, 0);  // straight at once, one unit along the heading
    car.model.step();
    EXPECT_EQ(car.model.turnRadius(), 0.0);
    EXPECT_NEAR(car.model.centerX() - x, -std::sin(radians(heading)), 1e-12);
    EXPECT_NEAR(car.model.centerY() - y, -std::cos(radians(heading)), 1e-12);
}

TEST(SelfDrivingModel, HeadingWrapsPastAFullTurnKeepingItsSign) {
    const struct {
        std::int32_t drive;
        std::int32_t steering;
    } cases[] = {{1, 60}, {-1, 60}, {1, -60}, {2, -60}, {-1, -60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "drive " << c.drive << " steering " << c.steering);
        Car car;
        car.command(c.drive, c.steering);
        const double turn = (c.drive > 0 ? 1 : -1) * std::sin(radians(c.steering));
        int wraps = 0;
        for (int n = 0; n < 600; ++n) {
            const double before = car.model.heading();
            car.model.step();
            const double heading = car.model.heading();
            ASSERT_LE(std::abs(heading), 360.0);
            if (n == 0) continue;  // the pause
            if (std::abs(before + turn) > 360.0) {
                // The remainder, with the sign of the heading: 359.8 + 0.87 becomes 0.67.
                ++wraps;
                ASSERT_NEAR(heading, before + turn - std::copysign(360.0, turn), 1e-9);
                ASSERT_LT(std::abs(heading), 1.0);
                ASSERT_GT(heading * turn, 0.0);
            } else {
                ASSERT_NEAR(heading, before + turn, 1e-9);
            }
        }
        EXPECT_EQ(wraps, 1);
    }
}

TEST(Lidar, GuardConesStopOnlyAnExactForwardOrBackwardDrive) {
    const struct {
        int ray;  // degrees from the car's right, i
        int distance;
        std::int32_t drive;
        bool stops;
    } cases[] = {
        {90, 20, 1, true},           {90, 24, 1, true},           {90, 25, 1, false},
        {66, 20, 1, true},           {64, 20, 1, false},          {114, 20, 1, true},
        {116, 20, 1, false},         {90, 5, 2, false},           {90, 5, INT32_MAX, false},
        {90, 5, 0, false},           {90, 5, -1, false},          {270, 22, -1, true},
        {270, 23, -1, false},        {238, 20, -1, true},         {236, 20, -1, false},
        {298, 20, -1, true},         {300, 20, -1, false},        {270, 5, 1, false},
        {270, 5, -2, false},         {270, 5, INT32_MIN, false},
    };
    constexpr std::int64_t x = 340, y = 400;
    constexpr double heading = 17.3;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ray " << c.ray << " at " << c.distance << " drive " << c.drive);
        ImageMask mask = emptyTrack();
        const auto [cellX, cellY] = probeCell(x, y, heading, c.ray, c.distance);
        mask.set(cellX, cellY);
        const Lidar lidar(mask);
        LocalSharedMemory block;
        block.write(driveSlot, c.drive);
        std::vector<LidarLine> lines;
        lidar.scan(block, x, y, heading, c.drive, lines);
        EXPECT_EQ(block.read(lidarFirstSlot + c.ray / 2), c.distance);
        EXPECT_EQ(block.read(driveSlot), c.stops ? 0 : c.drive);
        EXPECT_EQ(block.read(collisionSlot), c.stops ? 1 : 0);
    }
}

TEST(SelfDrivingModel, GuardStopsTheCarInFrontOfAWall) {
    ImageMask mask = emptyTrack();
    drawLine(mask, 400, 473, 600, 473);  // 60 ahead of the start
    Car car(mask);
    car.command(1, 0);
    int steps = 0;
    while (car.block.read(driveSlot) == 1 && steps < 100) {
        car.model.step();
        ++steps;
    }
    // Stopped by the scan after the step that brought the wall within 24.
    EXPECT_EQ(steps, 36);
    EXPECT_EQ(car.model.pivotY(), 497);
    EXPECT_EQ(car.block.read(lidarAheadRay), 24);
    EXPECT_EQ(car.block.read(driveSlot), 0);
    EXPECT_EQ(car.block.read(collisionSlot), 1);

    // It stands, and the flag stays, until it is driven again.
    car.steps(10);
    EXPECT_EQ(car.model.pivotY(), 497);
    EXPECT_EQ(car.block.read(collisionSlot), 1);

    // Driven forward again it makes one more step and stops again.
    car.block.write(driveSlot, 1);
    car.model.step();
    EXPECT_EQ(car.model.pivotY(), 496);
    EXPECT_EQ(car.block.read(driveSlot), 0);
    EXPECT_EQ(car.block.read(collisionSlot), 1);

    // Backing away is not guarded by a line ahead, and clears the flag.
    car.block.write(driveSlot, -1);
    car.steps(3);
    EXPECT_EQ(car.model.pivotY(), 499);
    EXPECT_EQ(car.block.read(driveSlot), -1);
    EXPECT_EQ(car.block.read(collisionSlot), 0);

    // Drive 2 is never stopped: it goes through the line.
    car.block.write(driveSlot, 2);
    car.steps(60);
    EXPECT_EQ(car.model.pivotY(), 439);
    EXPECT_EQ(car.block.read(driveSlot), 2);
    EXPECT_EQ(car.block.read(collisionSlot), 0);
}

TEST(SimulationRegistry, CreatesTheRoomAndTheCar) {
    LocalSharedMemory block;
    const auto* room = findSimulation("room");
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(room->createModel);
    auto roomModel = room->createModel(block, {});
    EXPECT_NE(dynamic_cast<RoomModel*>(roomModel.get()), nullptr);
    EXPECT_EQ(block.read(2), 24);

    const auto* car = findSimulation("self_driving");
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(car->createModel);
    EXPECT_THROW(car->createModel(block, {}), std::invalid_argument);
    block.write(200, 9);
    const ImageMask mask = wallsAroundStart();
    auto carModel = car->createModel(block, ModelInputs{&mask});
    auto* selfDriving = dynamic_cast<SelfDrivingModel*>(carModel.get());
    ASSERT_NE(selfDriving, nullptr);
    EXPECT_EQ(selfDriving->mask().bytes, mask.bytes);
    EXPECT_EQ(block.read(lidarRightRay), 58);
    EXPECT_EQ(block.read(200), 0);  // the car's reset cleared the block
}
