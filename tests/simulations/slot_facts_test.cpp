// Every number the web documents state about a device's behaviour lives in the facts table
// next to its slot description, and the pages show it from there. Each is measured here on the
// model, as a learner's program would meet it, so a page can never say what the device does
// not do: a wrong number in a table, or a fact nobody measures, fails.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string_view>

#include "simulations/elevator/elevator_model.h"
#include "simulations/elevator/elevator_slots.h"
#include "simulations/garage/garage_model.h"
#include "simulations/garage/garage_slots.h"
#include "simulations/kit/round_even.h"
#include "simulations/room/room_model.h"
#include "simulations/room/room_slots.h"
#include "simulations/self_driving/degrees.h"
#include "simulations/self_driving/lidar.h"
#include "simulations/self_driving/self_driving_model.h"
#include "simulations/self_driving/self_driving_slots.h"
#include "simulations/slot_descriptions.h"
#include "support/track_masks.h"

using namespace corvane;

namespace {

using Measure = std::function<double()>;

double milliseconds(const SimTicker& ticker) { return static_cast<double>(ticker.period().count()) / 1000.0; }

// ---- elevator ----

struct Elevator {
    Elevator() : model(block) {}
    double stepMs() { return milliseconds(model.tickers().at(0)); }
    // Steps with the cabin motor at `command` until `done`, at most `limit`.
    int stepsUntil(std::int32_t command, const std::function<bool()>& done, int limit = 2000) {
        block.write(elevator::cabinMotor, command);
        int steps = 0;
        while (!done() && steps < limit) {
            model.step();
            ++steps;
        }
        return steps;
    }
    LocalSharedMemory block;
    ElevatorModel model;
};

double elevatorStartFloor() {
    Elevator e;
    for (int floor = 1; floor <= elevator::floorCount; ++floor) {
        if (e.block.read(elevator::floorSlots[static_cast<std::size_t>(floor - 1)].cabinHere) == 1) return floor;
    }
    return 0;
}

double elevatorFloorSteps() {
    Elevator e;
    return e.stepsUntil(static_cast<std::int32_t>(elevator::CabinCommand::down),
                        [&] { return e.model.cabinOffset() == ElevatorModel::floorPositions[1]; });
}

double elevatorThreeToOneSteps() {
    Elevator e;
    return e.stepsUntil(static_cast<std::int32_t>(elevator::CabinCommand::down),
                        [&] { return e.model.cabinOffset() == ElevatorModel::floorPositions[0]; });
}

double elevatorDoorSteps() {
    Elevator e;
    e.block.write(elevator::floor3DoorMotor, static_cast<std::int32_t>(elevator::DoorCommand::open));
    return e.stepsUntil(0, [&] { return e.block.read(elevator::floor3DoorFullyOpen) == 1; });
}

// Steps in which floor 2's "cabin here" flag reads 1 while the cabin drives past it.
double elevatorPassFloor2Steps() {
    Elevator e;
    int flagged = 0;
    e.stepsUntil(static_cast<std::int32_t>(elevator::CabinCommand::down), [&] {
        flagged += e.block.read(elevator::floor2CabinHere);
        return e.model.cabinOffset() == ElevatorModel::floorPositions[0];
    });
    return flagged;
}

// Steps the error slot reads 1 after one push past the top.
double elevatorErrorSteps() {
    Elevator e;
    e.block.write(elevator::cabinMotor, static_cast<std::int32_t>(elevator::CabinCommand::up));
    e.model.step();
    e.block.write(elevator::cabinMotor, 0);
    int signalled = e.block.read(elevator::errorSignal);
    for (int n = 0; n < 50; ++n) {
        e.model.step();
        signalled += e.block.read(elevator::errorSignal);
    }
    return signalled;
}

// ---- garage ----

struct Garage {
    Garage() : model(block) {}
    LocalSharedMemory block;
    GarageModel model;
};

// Steps until the door stops moving with the motor held at open.
double garageOpenSteps() {
    Garage g;
    g.block.write(garage::doorMotor, static_cast<std::int32_t>(garage::DoorCommand::open));
    int steps = 0;
    for (;;) {
        const auto before = g.model.doorOffset();
        g.model.step();
        if (g.model.doorOffset() == before || steps > 1000) return steps;
        ++steps;
    }
}

// ---- room ----

struct Room {
    Room() : model(block) {}
    void climateSteps(int count) {
        for (int n = 0; n < count; ++n) model.climateStep();
    }
    LocalSharedMemory block;
    RoomModel model;
};

double roomSettledTemperature(bool airConditioner) {
    Room r;
    r.block.write(room::airConditionerSlot, airConditioner ? room::switchOn : 0);
    r.climateSteps(1000);
    return static_cast<double>(r.model.temperature());
}

// Climate steps the temperature holds still after the air conditioner is switched on in a
// room that has been warming.
double roomDelaySteps() {
    Room r;
    r.climateSteps(30);  // warming by now
    r.block.write(room::airConditionerSlot, room::switchOn);
    const auto start = r.model.temperature();
    int still = 0;
    while (r.model.temperature() == start && still < 100) {
        r.model.climateStep();
        if (r.model.temperature() == start) ++still;
    }
    return still;
}

// Climate steps per degree once the temperature moves.
double roomStepsPerDegree() {
    Room r;
    r.climateSteps(20);
    const auto before = r.model.temperature();
    r.climateSteps(10);
    return 10.0 / static_cast<double>(r.model.temperature() - before);
}

double roomLuxPerDaylightStep() {
    Room r;
    const auto before = r.model.lux();
    r.model.daylightStep();
    return static_cast<double>(r.model.lux() - before);
}

// Daylight steps from the start (20, rising) until it is back at 20 after the top.
double roomDaylightCycleSteps() {
    Room r;
    int steps = 0;
    bool wasUp = false;
    do {
        r.model.daylightStep();
        ++steps;
        wasUp = wasUp || r.model.lux() == RoomModel::maxLux;
    } while (!(wasUp && r.model.lux() == RoomModel::minLux) && steps < 10000);
    return steps;
}

double roomCurtainSteps() {
    Room r;
    r.block.write(room::curtainMotorSlot, room::curtainUp);
    int steps = 0;
    while (r.block.read(room::curtainMotorSlot) != room::curtainStop && steps < 1000) {
        r.model.step();
        ++steps;
    }
    return steps;
}

double roomPeriodMs(std::size_t ticker) {
    Room r;
    return milliseconds(r.model.tickers().at(ticker));
}

// ---- self-driving ----

struct Car {
    Car() : model(block, corvane::testing::emptyTrack()) {}
    void drive(std::int32_t drive, std::int32_t steering, int steps) {
        block.write(self_driving::driveSlot, drive);
        block.write(self_driving::steeringSlot, steering);
        for (int n = 0; n < steps; ++n) model.step();
    }
    LocalSharedMemory block;
    SelfDrivingModel model;
};

// Slots one scan writes: each holds its ray's distance. The car stands (drive 0) meanwhile.
double carRayCount() {
    Car car;
    const auto isControl = [](int slot) {
        return slot == self_driving::driveSlot || slot == self_driving::steeringSlot ||
               slot == self_driving::collisionSlot;
    };
    for (int slot = 0; slot < SharedMemory::slotCount; ++slot) {
        if (!isControl(slot)) car.block.write(slot, -7);
    }
    car.model.step();
    int written = 0;
    for (int slot = 0; slot < SharedMemory::slotCount; ++slot) {
        if (!isControl(slot) && car.block.read(slot) != -7) ++written;
    }
    return written;
}

// The ray that sees a dot 10 units away at `degrees` from the car's right, the car facing up.
double rayThatSees(double degrees) {
    ImageMask mask = corvane::testing::emptyTrack();
    const std::int64_t x = 340, y = 400;
    mask.set(static_cast<int>(x + roundEven(10 * std::cos(radians(degrees)))),
             static_cast<int>(y - roundEven(10 * std::sin(radians(degrees)))));
    const Lidar lidar(mask);
    LocalSharedMemory block;
    std::vector<LidarLine> lines;
    lidar.scan(block, x, y, 0.0, 0, lines);
    for (int ray = 0; ray < self_driving::lidarSlotCount; ++ray) {
        if (block.read(ray) == 10) return ray;
    }
    return 0;
}

// The farthest a dot straight ahead is still seen.
double carLidarRange() {
    int farthest = 0;
    for (int distance = 90; distance <= 110; ++distance) {
        ImageMask mask = corvane::testing::emptyTrack();
        mask.set(340, 400 - distance);
        const Lidar lidar(mask);
        LocalSharedMemory block;
        std::vector<LidarLine> lines;
        lidar.scan(block, 340, 400, 0.0, 0, lines);
        if (block.read(self_driving::lidarAheadRay) == distance) farthest = distance;
    }
    return farthest;
}

// Steps the car stands still after a new steering angle, driven all the while.
double carStandingStepsForANewAngle() {
    Car car;
    car.drive(1, 0, 3);
    int standing = 0;
    for (int n = 0; n < 5; ++n) {
        const double x = car.model.centerX(), y = car.model.centerY();
        car.drive(1, 20, 1);
        if (std::hypot(car.model.centerX() - x, car.model.centerY() - y) < 1e-9) ++standing;
    }
    return standing;
}

double carUnitsPerStep() {
    Car car;
    const double startY = car.model.centerY();
    car.drive(1, 0, 10);
    return (startY - car.model.centerY()) / 10.0;
}

// Way along the arc in one step with a steady steering angle.
double carArcPerStep() {
    Car car;
    car.drive(1, 30, 5);
    const double x = car.model.centerX(), y = car.model.centerY();
    car.drive(1, 30, 1);
    return std::hypot(car.model.centerX() - x, car.model.centerY() - y);
}

double carTurnPerStep(std::int32_t steering) {
    Car car;
    car.drive(1, steering, 5);
    const double before = car.model.heading();
    car.drive(1, steering, 1);
    return car.model.heading() - before;
}

// The turning circle's radius times the sine of the angle, from three points on the circle.
double carRadiusTimesSine() {
    Car car;
    car.drive(1, 30, 2);
    double x[3], y[3];
    for (int n = 0; n < 3; ++n) {
        car.drive(1, 30, 60);
        x[n] = car.model.centerX();
        y[n] = car.model.centerY();
    }
    const double a = std::hypot(x[1] - x[0], y[1] - y[0]), b = std::hypot(x[2] - x[1], y[2] - y[1]),
                 c = std::hypot(x[2] - x[0], y[2] - y[0]);
    const double area2 = std::abs((x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]));
    return a * b * c / (2.0 * area2) * std::sin(radians(30.0));
}

// Whether one dot on ray k at `distance`, with the drive at `drive`, makes the guard stop the car.
bool guardStops(int ray, int distance, std::int32_t drive) {
    constexpr std::int64_t x = 340, y = 400;
    ImageMask mask = corvane::testing::emptyTrack();
    const double theta = radians(2.0 * ray);
    mask.set(static_cast<int>(x + roundEven(distance * std::cos(theta))),
             static_cast<int>(y - roundEven(distance * std::sin(theta))));
    const Lidar lidar(mask);
    LocalSharedMemory block;
    block.write(self_driving::driveSlot, drive);
    std::vector<LidarLine> lines;
    lidar.scan(block, x, y, 0.0, drive, lines);
    return block.read(self_driving::collisionSlot) == 1;
}

// The first or last ray of the guard's cone for that drive. At 15 units no dot beside a cone's
// edge is also seen by a ray inside it, so the edges come out exact.
double guardRay(std::int32_t drive, bool last) {
    int found = -1;
    for (int ray = 0; ray < self_driving::lidarSlotCount; ++ray) {
        if (guardStops(ray, 15, drive) && (last || found < 0)) found = ray;
    }
    return found;
}

double guardDistance(std::int32_t drive, int ray) {
    int farthest = 0;
    for (int distance = 1; distance <= 40; ++distance) {
        if (guardStops(ray, distance, drive)) farthest = distance;
    }
    return farthest;
}

std::map<std::string_view, Measure> measurements() {
    return {
        {"elevator.stepMs", [] { return Elevator().stepMs(); }},
        {"elevator.startFloor", elevatorStartFloor},
        {"elevator.floorSteps", elevatorFloorSteps},
        {"elevator.floorSeconds", [] { return elevatorFloorSteps() * Elevator().stepMs() / 1000.0; }},
        {"elevator.threeToOneSeconds", [] { return elevatorThreeToOneSteps() * Elevator().stepMs() / 1000.0; }},
        {"elevator.doorSteps", elevatorDoorSteps},
        {"elevator.doorSeconds", [] { return elevatorDoorSteps() * Elevator().stepMs() / 1000.0; }},
        {"elevator.passFloor2Steps", elevatorPassFloor2Steps},
        {"elevator.passFloor2Ms", [] { return elevatorPassFloor2Steps() * Elevator().stepMs(); }},
        {"elevator.errorSteps", elevatorErrorSteps},

        {"garage.stepMs", [] { return milliseconds(Garage().model.tickers().at(0)); }},
        {"garage.startPercent", [] { return Garage().block.read(garage::doorClosedPercent); }},
        {"garage.openSteps", garageOpenSteps},
        {"garage.openSeconds",
         [] { return garageOpenSteps() * milliseconds(Garage().model.tickers().at(0)) / 1000.0; }},

        {"room.stepMs", [] { return roomPeriodMs(0); }},
        {"room.climateMs", [] { return roomPeriodMs(1); }},
        {"room.startTemperature", [] { return Room().block.read(room::temperatureSlot); }},
        {"room.coolestByAc", [] { return roomSettledTemperature(true); }},
        {"room.warmestWithoutAc", [] { return roomSettledTemperature(false); }},
        {"room.sliderLowest",
         [] {
             Room r;
             r.model.setTemperature(-100);
             return static_cast<double>(r.model.temperature());
         }},
        {"room.sliderHighest",
         [] {
             Room r;
             r.model.setTemperature(1000);
             return static_cast<double>(r.model.temperature());
         }},
        {"room.delaySeconds", [] { return roomDelaySteps() * roomPeriodMs(1) / 1000.0; }},
        {"room.secondsPerDegree", [] { return roomStepsPerDegree() * roomPeriodMs(1) / 1000.0; }},
        {"room.startLux", [] { return Room().block.read(room::daylightSlot); }},
        {"room.luxPerSecond", [] { return roomLuxPerDaylightStep() * 1000.0 / roomPeriodMs(2); }},
        {"room.daylightCycleSeconds", [] { return roomDaylightCycleSteps() * roomPeriodMs(2) / 1000.0; }},
        {"room.curtainSteps", roomCurtainSteps},
        {"room.curtainSeconds", [] { return roomCurtainSteps() * roomPeriodMs(0) / 1000.0; }},

        {"self_driving.stepMs", [] { return milliseconds(Car().model.tickers().at(0)); }},
        {"self_driving.rayCount", carRayCount},
        {"self_driving.rayDegrees", [] { return 90.0 / rayThatSees(90.0); }},
        {"self_driving.lidarRange", carLidarRange},
        {"self_driving.newAngleStandingSteps", carStandingStepsForANewAngle},
        {"self_driving.unitsPerStep", carUnitsPerStep},
        {"self_driving.radiusFactor", carRadiusTimesSine},
        {"self_driving.arcPerStep", carArcPerStep},
        {"self_driving.maxTurnPerStep", [] { return carTurnPerStep(100); }},
        {"self_driving.aheadFirstRay", [] { return guardRay(1, false); }},
        {"self_driving.aheadLastRay", [] { return guardRay(1, true); }},
        {"self_driving.aheadConeDegrees",
         [] { return 2.0 * std::max(self_driving::lidarAheadRay - guardRay(1, false),
                                    guardRay(1, true) - self_driving::lidarAheadRay); }},
        {"self_driving.aheadDistance", [] { return guardDistance(1, self_driving::lidarAheadRay); }},
        {"self_driving.behindFirstRay", [] { return guardRay(-1, false); }},
        {"self_driving.behindLastRay", [] { return guardRay(-1, true); }},
        {"self_driving.behindLeftDegrees", [] { return 2.0 * (self_driving::lidarBehindRay - guardRay(-1, false)); }},
        {"self_driving.behindRightDegrees", [] { return 2.0 * (guardRay(-1, true) - self_driving::lidarBehindRay); }},
        {"self_driving.behindDistance", [] { return guardDistance(-1, self_driving::lidarBehindRay); }},
    };
}

}  // namespace

TEST(SlotFacts, EveryStatedNumberIsWhatTheModelDoes) {
    const auto measure = measurements();
    int checked = 0;
    for (const slots::Description& description : slotDescriptions()) {
        for (const slots::Fact& fact : description.facts) {
            SCOPED_TRACE(std::string(fact.id));
            const auto it = measure.find(fact.id);
            ASSERT_NE(it, measure.end()) << "a stated fact that no test measures";
            // The page rounds to the fact's decimals: the model's value must round the same.
            EXPECT_NEAR(it->second(), fact.value, 0.5 * std::pow(10.0, -fact.decimals) + 1e-9);
            ++checked;
        }
    }
    EXPECT_EQ(checked, static_cast<int>(measure.size())) << "a measurement for a fact no table states";
}

// The guard's cones as the pages word them: only exactly 1 and −1 are ever stopped.
TEST(SlotFacts, GuardStopsOnlyTheExactDriveValues) {
    for (const std::int32_t drive : {2, 100, -2, -100}) {
        EXPECT_FALSE(guardStops(self_driving::lidarAheadRay, 10, drive)) << drive;
        EXPECT_FALSE(guardStops(self_driving::lidarBehindRay, 10, drive)) << drive;
    }
}
