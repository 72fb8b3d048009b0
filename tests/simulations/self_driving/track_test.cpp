// The shipped track: its line picture decoded the way the car reads it, and the real car
// model driven around it by a learner-like controller that sees only the lidar slots.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <numbers>
#include <optional>
#include <vector>

#include "simulations/kit/scene/image_mask_loader.h"
#include "simulations/self_driving/self_driving_model.h"
#include "simulations/self_driving/self_driving_slots.h"
#include "support/run_task.h"

namespace corvane {
namespace {

using namespace corvane::self_driving;

constexpr int trackWidth = 681;
constexpr int trackHeight = 807;
constexpr int startX = 492;
constexpr int startY = 533;
const QString linesAsset = QStringLiteral("assets/images/self_driving/yolCzg.png");

const ImageMask& shippedMask() {
    static const ImageMask mask = testing::runTask(
        loadImageMask(linesAsset, trackWidth, trackHeight, QStringLiteral(CORVANE_SOURCE_ROOT)));
    return mask;
}

// Connected regions of the cells whose value is `set`. Diagonal neighbours count as connected
// when `diagonal`: a ray probing cell by cell can step diagonally between two cells that only
// touch at a corner, so the lane must stay closed even under that connection.
struct Regions {
    std::vector<int> label;  // -1 for cells of the other value
    std::vector<bool> touchesBorder;
    int count() const { return static_cast<int>(touchesBorder.size()); }
    int at(int x, int y, int width) const { return label[static_cast<std::size_t>(y) * width + x]; }
};

Regions regionsOf(const std::vector<std::uint8_t>& cells, int width, int height, bool set, bool diagonal) {
    Regions regions{std::vector<int>(cells.size(), -1), {}};
    std::vector<int> stack;
    for (int start = 0; start < static_cast<int>(cells.size()); ++start) {
        if ((cells[start] != 0) != set || regions.label[start] >= 0) continue;
        const int id = regions.count();
        regions.touchesBorder.push_back(false);
        regions.label[start] = id;
        stack.push_back(start);
        while (!stack.empty()) {
            const int cell = stack.back();
            stack.pop_back();
            const int x = cell % width;
            const int y = cell / width;
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1) regions.touchesBorder[id] = true;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((dx == 0 && dy == 0) || (!diagonal && dx != 0 && dy != 0)) continue;
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const int next = ny * width + nx;
                    if ((cells[next] != 0) != set || regions.label[next] >= 0) continue;
                    regions.label[next] = id;
                    stack.push_back(next);
                }
            }
        }
    }
    return regions;
}

// Any cell of the region enclosed by the lane: the infield.
std::optional<std::pair<int, int>> infieldCell(const ImageMask& mask) {
    const Regions clear = regionsOf(mask.bytes, mask.width, mask.height, false, true);
    const int lane = clear.at(startX, startY, mask.width);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            const int id = clear.at(x, y, mask.width);
            if (id >= 0 && id != lane && !clear.touchesBorder[id]) return std::pair{x, y};
        }
    return std::nullopt;
}

TEST(TrackLinesTest, OnlyTheTwoClosedLinesHaveRedInThePicture) {
    const QImage picture = QImage(QDir(QStringLiteral(CORVANE_SOURCE_ROOT)).filePath(linesAsset))
                               .convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(picture.size(), QSize(1793, 2123));
    std::vector<std::uint8_t> red(static_cast<std::size_t>(picture.width()) * picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* pixel = picture.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x, pixel += 4) {
            red[static_cast<std::size_t>(y) * picture.width() + x] = pixel[0] != 0 ? 1 : 0;
            // The model reads red from straight-alpha pixels: an invisible pixel with red in it
            // would be a wall the picture does not show.
            if (pixel[0] != 0 && pixel[3] == 0) FAIL() << "transparent pixel with red at " << x << "," << y;
        }
    }
    // A stray speck or a line with a break would show up as a different count of pieces.
    EXPECT_EQ(regionsOf(red, picture.width(), picture.height(), true, false).count(), 2);
}

TEST(TrackLinesTest, TheDecodedMaskKeepsTheLaneClosedBetweenItsTwoLines) {
    const ImageMask& mask = shippedMask();
    ASSERT_EQ(mask.width, trackWidth);
    ASSERT_EQ(mask.height, trackHeight);
    EXPECT_EQ(regionsOf(mask.bytes, mask.width, mask.height, true, false).count(), 2) << "line pieces";

    // Even letting a probe slip between cells that only touch at a corner, the clear cells
    // fall into exactly three regions: the outside, the lane and the infield.
    const Regions clear = regionsOf(mask.bytes, mask.width, mask.height, false, true);
    ASSERT_EQ(clear.count(), 3);
    const int lane = clear.at(startX, startY, mask.width);
    ASSERT_GE(lane, 0) << "the car starts on a line";
    EXPECT_FALSE(clear.touchesBorder[lane]) << "the lane leaks out of the picture";
    EXPECT_EQ(std::count(clear.touchesBorder.begin(), clear.touchesBorder.end(), true), 1);
}

struct Car {
    Car() : model(block, shippedMask()) {}
    int slot(int index) const { return block.read(index); }
    LocalSharedMemory block;
    SelfDrivingModel model;
};

TEST(TrackStartTest, AfterAResetTheRaysReachTheLinesAndTheGuardsConesAreClear) {
    Car car;
    const ImageMask& mask = shippedMask();
    ASSERT_FALSE(car.model.lidarLines().empty());
    for (const LidarLine& ray : car.model.lidarLines()) {
        EXPECT_EQ(ray.startX, startX);
        EXPECT_EQ(ray.startY, startY);
        EXPECT_TRUE(mask.at(static_cast<int>(ray.endX), static_cast<int>(ray.endY)));
        EXPECT_LE(std::hypot(ray.endX - startX, ray.endY - startY), lidarRange + 1.0);
    }
    // On a straight, heading up: lines to both sides within range, nothing ahead or behind.
    for (int ray : {lidarRightRay, lidarLeftRay, 180}) {
        EXPECT_GE(car.slot(ray), 1) << ray;
        EXPECT_LE(car.slot(ray), lidarRange) << ray;
    }
    EXPECT_EQ(car.slot(lidarAheadRay), lidarNothingSeen);
    EXPECT_EQ(car.slot(lidarBehindRay), lidarNothingSeen);
    // Degrees i of the guard's cones are rays i / 2.
    for (int i = Lidar::guardAheadFirstRay; i <= Lidar::guardAheadLastRay; i += 2) {
        const int distance = car.slot(i / 2);
        EXPECT_TRUE(distance == lidarNothingSeen || distance >= Lidar::guardAheadDistance) << i;
    }
    for (int i = Lidar::guardBehindFirstRay; i <= Lidar::guardBehindLastRay; i += 2) {
        const int distance = car.slot(i / 2);
        EXPECT_TRUE(distance == lidarNothingSeen || distance >= Lidar::guardBehindDistance) << i;
    }
}

// What a learner's first program would do: drive forward and steer towards the side with more
// room, judged by two rays either side of straight ahead. The angle is held for a few steps at a
// time, because the car pauses for a step whenever its steering changes.
struct LaneKeeper {
    int sideDegrees;  // how far from straight ahead the two rays look
    int holdSteps;
    double gain;      // degrees of steering per unit of difference

    int steering(const SharedMemory& block) const {
        const int left = distance(block, lidarAheadRay + sideDegrees / 2);
        const int right = distance(block, lidarAheadRay - sideDegrees / 2);
        const int wanted = 5 * static_cast<int>(std::lround(gain * (left - right) / 5.0));
        return std::clamp(wanted, steeringMin, steeringMax);
    }
    static int distance(const SharedMemory& block, int ray) {
        const int seen = block.read(lidarFirstSlot + ray);
        return seen == lidarNothingSeen ? lidarRange + 1 : seen;
    }
};

struct LapRun {
    std::vector<long> lapEnds;
    int closest = lidarRange + 1;
};

// Drives until two laps are done or the step budget is spent. Laps are counted by the angle the
// car's centre sweeps around a point of the infield: one full turn per lap, whatever the lane's
// shape. Fails at once when the guard stops the car.
LapRun driveTwoLaps(const LaneKeeper& controller) {
    const auto infield = infieldCell(shippedMask());
    LapRun run;
    if (!infield) {
        ADD_FAILURE() << "no infield";
        return run;
    }
    Car car;
    const auto angleAround = [&] {
        return std::atan2(car.model.centerY() - infield->second, car.model.centerX() - infield->first);
    };
    constexpr long maxSteps = 9000;
    constexpr double fullTurn = 2 * std::numbers::pi;
    double swept = 0;
    double lastAngle = angleAround();
    int steering = 0;
    for (long step = 0; step < maxSteps && run.lapEnds.size() < 2; ++step) {
        if (step % controller.holdSteps == 0) steering = controller.steering(car.block);
        car.block.write(driveSlot, driveForward);
        car.block.write(steeringSlot, steering);
        car.model.step();
        if (car.slot(collisionSlot) != 0 || car.slot(driveSlot) != driveForward) {
            ADD_FAILURE() << "stopped by the guard at step " << step << " at (" << car.model.centerX() << ", "
                          << car.model.centerY() << ")";
            return run;
        }
        for (int k = 0; k < lidarSlotCount; ++k) {
            const int distance = car.slot(lidarFirstSlot + k);
            if (distance != lidarNothingSeen) run.closest = std::min(run.closest, distance);
        }
        const double angle = angleAround();
        swept += std::remainder(angle - lastAngle, fullTurn);
        lastAngle = angle;
        if (std::abs(swept) >= fullTurn * static_cast<double>(run.lapEnds.size() + 1)) run.lapEnds.push_back(step + 1);
    }
    return run;
}

TEST(TrackLapTest, LaneKeepingControllersDriveTwoLapsWithoutTheGuardStoppingThem) {
    // Not one tuned controller: the track must suit a range of simple ones.
    const LaneKeeper controllers[] = {{50, 4, 1.0}, {40, 4, 1.5}, {60, 8, 1.0}, {50, 4, 0.5}, {70, 2, 1.0}};
    for (const LaneKeeper& controller : controllers) {
        SCOPED_TRACE(::testing::Message() << "rays at ±" << controller.sideDegrees << "°, held "
                                          << controller.holdSteps << " steps, gain " << controller.gain);
        const LapRun run = driveTwoLaps(controller);
        ASSERT_EQ(run.lapEnds.size(), 2u);
        // The car is about 46 units wide: its side never reaches a line.
        EXPECT_GE(run.closest, 30);
        std::cout << "±" << controller.sideDegrees << "° hold " << controller.holdSteps << " gain " << controller.gain
                  << ": steps per lap " << run.lapEnds[0] << ", " << run.lapEnds[1] - run.lapEnds[0]
                  << "; closest approach to a line " << run.closest << '\n';
    }
}

}  // namespace
}  // namespace corvane
