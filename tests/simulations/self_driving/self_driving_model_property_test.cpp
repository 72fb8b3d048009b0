#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "lidar_reference.h"
#include "support/track_masks.h"
#include "simulations/self_driving/self_driving_model.h"
#include "simulations/self_driving/self_driving_slots.h"
#include "support/random_slots.h"

using namespace corvane;
using namespace corvane::self_driving;
using corvane::testing::referenceScan;

namespace {

// The circuit, plus scattered cells and short walls in every direction, so that rays hit
// at every distance, at odd angles and near the edges of the mask.
ImageMask clutteredTrack(std::uint32_t seed) {
    ImageMask mask = corvane::testing::circuitTrack();
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> x(0, 680), y(0, 806), length(-40, 40);
    for (int n = 0; n < 1500; ++n) mask.set(x(rng), y(rng));
    for (int n = 0; n < 60; ++n) {
        const int x0 = x(rng), y0 = y(rng);
        corvane::testing::drawLine(mask, x0, y0, x0 + length(rng), y0 + length(rng));
    }
    return mask;
}

std::array<int, lidarSlotCount> lidarSlots(const SharedMemory& block) {
    std::array<int, lidarSlotCount> slots{};
    for (int k = 0; k < lidarSlotCount; ++k) slots[static_cast<std::size_t>(k)] = block.read(lidarFirstSlot + k);
    return slots;
}

}  // namespace

// The lidar's precomputed rays and unchecked probes against the plain loops, from
// anywhere on and around the mask, at any heading the car can have.
TEST(Lidar, FastScanEqualsThePlainLoops) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<std::int64_t> x(-130, 810), y(-130, 936);
    std::uniform_real_distribution<double> anyHeading(-360.0, 360.0);
    std::uniform_int_distribution<int> wholeHeading(-360, 360), headingKind(0, 3);
    const std::int32_t drives[] = {-2, -1, 0, 1, 2};
    std::uniform_int_distribution<std::size_t> drive(0, std::size(drives) - 1);

    int hits = 0, guards = 0, lines = 0;
    for (std::uint32_t maskSeed = 1; maskSeed <= 3; ++maskSeed) {
        const ImageMask mask = maskSeed == 1 ? corvane::testing::circuitTrack() : clutteredTrack(maskSeed);
        const Lidar lidar(mask);
        LocalSharedMemory block;
        std::vector<LidarLine> drawn{{1, 2, 3, 4}};  // replaced by every scan
        for (int n = 0; n < 800; ++n) {
            double heading = 0;
            switch (headingKind(rng)) {
                case 0: heading = anyHeading(rng); break;
                case 1: heading = wholeHeading(rng); break;
                case 2: heading = wholeHeading(rng) + 0.5; break;  // base angle on an exact half
                default: heading = n % 2 ? 360.0 : -360.0; break;
            }
            heading = std::clamp(heading, -360.0, 360.0);
            const std::int64_t px = x(rng), py = y(rng);
            const std::int32_t a = drives[drive(rng)];
            block.clear();
            block.write(driveSlot, a);

            lidar.scan(block, px, py, heading, a, drawn);
            const auto expected = referenceScan(mask, px, py, heading, a);

            SCOPED_TRACE(::testing::Message() << "mask " << maskSeed << " at " << px << "," << py
                                              << " heading " << heading << " drive " << a);
            ASSERT_EQ(lidarSlots(block), expected.distances);
            ASSERT_EQ(drawn, expected.lines);
            ASSERT_EQ(block.read(driveSlot), expected.guardStopped ? 0 : a);
            ASSERT_EQ(block.read(collisionSlot), expected.guardStopped ? 1 : 0);
            for (int d : expected.distances) hits += d != 0;
            guards += expected.guardStopped;
            lines += static_cast<int>(expected.lines.size());
        }
    }
    // The comparison only means something if the scans met lines, drew rays and stopped cars.
    EXPECT_GT(hits, 100000);
    EXPECT_GT(guards, 50);
    EXPECT_GT(lines, 10000);
}

// A learner's program writing anything into every slot it may write, at any moment: the
// car stays in its ranges, and every scan is the one its whole-unit centre calls for.
TEST(SelfDrivingModel, HostileSlotsKeepEveryValueInRange) {
    struct Coverage {
        int guardStops = 0;
        int wraps = 0;
        int offMask = 0;
        int turns = 0;
    } coverage;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        LocalSharedMemory block;
        SelfDrivingModel model(block, seed == 1 ? corvane::testing::circuitTrack() : clutteredTrack(seed));
        corvane::testing::RandomSlots randomSlots(seed);
        std::mt19937 rng(seed * 7919u);
        std::uniform_int_distribution<int> shortHold(1, 6), longHold(50, 600), holdKind(0, 9);
        std::uniform_int_distribution<int> plainDrive(-1, 1), plainSteering(-60, 60), coin(0, 2);

        int hold = 0;
        for (int n = 0; n < 6000; ++n) {
            if (hold-- == 0) {
                // Every slot of the table, sensors included: a value written there lasts
                // until the next step. Now and then plain commands, so the car travels.
                for (int slot = 0; slot <= collisionSlot + 1; ++slot) block.write(slot, randomSlots.draw());
                if (coin(rng) == 0) {
                    block.write(driveSlot, plainDrive(rng));
                    block.write(steeringSlot, plainSteering(rng));
                }
                hold = holdKind(rng) == 0 ? longHold(rng) : shortHold(rng);
            }
            const std::int32_t drive = block.read(driveSlot);
            const std::int32_t collision = block.read(collisionSlot);
            const double heading = model.heading();
            const double x = model.centerX(), y = model.centerY();

            model.step();

            SCOPED_TRACE(::testing::Message() << "seed " << seed << " step " << n);
            ASSERT_LE(std::abs(model.heading()), 360.0);
            ASSERT_LE(std::abs(model.steering()), 60.0);
            ASSERT_EQ(model.steering(), std::round(model.steering()));
            ASSERT_EQ(model.pivotX(), model.carLeft() + 38);
            ASSERT_EQ(model.pivotY(), model.carTop() + 39);
            ASSERT_LE(std::abs(model.centerX() - static_cast<double>(model.pivotX())), 0.5);
            ASSERT_LE(std::abs(model.centerY() - static_cast<double>(model.pivotY())), 0.5);
            // One unit straight, one arc of 0.61 on a circle, or a placement on the
            // whole-unit centre: never more than a unit per step.
            ASSERT_LE(std::hypot(model.centerX() - x, model.centerY() - y), 1.0 + 1e-9);
            for (int k = 0; k < lidarSlotCount; ++k) {
                ASSERT_GE(block.read(lidarFirstSlot + k), 0);
                ASSERT_LE(block.read(lidarFirstSlot + k), lidarRange);
            }
            const bool stopped = block.read(driveSlot) != drive;
            if (stopped) {
                ASSERT_TRUE(drive == 1 || drive == -1);
                ASSERT_EQ(block.read(driveSlot), 0);
                ASSERT_EQ(block.read(collisionSlot), 1);
                ++coverage.guardStops;
            } else {
                ASSERT_EQ(block.read(collisionSlot), drive != 0 ? 0 : collision);
            }
            if (drive == 0) {
                ASSERT_EQ(model.heading(), heading);
                ASSERT_EQ(model.centerX(), x);
                ASSERT_EQ(model.centerY(), y);
            }
            if (std::abs(model.heading() - heading) > 300) ++coverage.wraps;
            if (model.steering() != 0 && model.heading() != heading) ++coverage.turns;
            if (model.pivotX() < 100 || model.pivotX() > 580 || model.pivotY() < 100 || model.pivotY() > 706)
                ++coverage.offMask;

            if (n % 10 == 0) {
                const auto expected = referenceScan(model.mask(), model.pivotX(), model.pivotY(), model.heading(), drive);
                ASSERT_EQ(lidarSlots(block), expected.distances);
                ASSERT_EQ(model.lidarLines(), expected.lines);
                ASSERT_EQ(stopped, expected.guardStopped);
            }
        }
    }
    // The run must have reached what the invariants guard.
    EXPECT_GT(coverage.guardStops, 10);
    EXPECT_GT(coverage.wraps, 0);
    EXPECT_GT(coverage.turns, 1000);
    EXPECT_GT(coverage.offMask, 100);
}
