#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "core/shared_memory/shared_memory.h"
#include "support/track_masks.h"
#include "simulations/elevator/elevator_model.h"
#include "simulations/garage/garage_model.h"
#include "simulations/kit/sim_clock.h"
#include "simulations/room/room_model.h"
#include "simulations/room/room_slots.h"
#include "simulations/self_driving/self_driving_model.h"
#include "simulations/self_driving/self_driving_slots.h"

using namespace corvane;
using namespace std::chrono_literals;

// One step of each model on an in-process block. The motors are driven so that every step
// moves something (and, once at the ends, bounces and runs the error signal), which is the
// costliest path; a frame at speed 10 runs up to 80 of them per ticker.

static void BM_ElevatorStep(benchmark::State& state) {
    LocalSharedMemory block;
    ElevatorModel model(block);
    block.write(elevator::cabinMotor, static_cast<int>(elevator::CabinCommand::down));
    for (const auto& floor : elevator::floorSlots)
        block.write(floor.doorMotor, static_cast<int>(elevator::DoorCommand::open));
    for (auto _ : state) {
        model.step();
        benchmark::DoNotOptimize(model.cabinOffset());
    }
}
BENCHMARK(BM_ElevatorStep);

static void BM_GarageStep(benchmark::State& state) {
    LocalSharedMemory block;
    GarageModel model(block);
    block.write(garage::doorMotor, static_cast<int>(garage::DoorCommand::open));
    for (auto _ : state) {
        model.step();
        benchmark::DoNotOptimize(model.doorOffset());
    }
}
BENCHMARK(BM_GarageStep);

namespace {

// A learner's lane keeper: steer towards the side with more room 30 degrees ahead. On
// the circuit it laps for ever without touching a line, so every step scans a realistic
// mix of near lines and open lane.
void keepLane(SharedMemory& block) {
    const auto clearance = [&](int ray) {
        const int distance = block.read(self_driving::lidarFirstSlot + ray);
        return distance == self_driving::lidarNothingSeen ? self_driving::lidarRange + 1 : distance;
    };
    const int steering = 2 * (clearance(60) - clearance(30));
    block.write(self_driving::steeringSlot, std::clamp(steering, self_driving::steeringMin, self_driving::steeringMax));
    block.write(self_driving::driveSlot, self_driving::driveForward);
}

// Speed 10 after a stall: the clock runs its cap of 80 car steps in one frame.
constexpr double worstSpeed = 10.0;
constexpr Micros stall = 2s;

}  // namespace

static void BM_RoomStep(benchmark::State& state) {
    LocalSharedMemory block;
    RoomModel room(block);
    block.write(room::airConditionerSlot, 1);
    for (auto _ : state) {
        // Keep the curtain moving: its end switches the motor off.
        block.write(room::curtainMotorSlot, room.curtainOffset() == RoomModel::curtainUpOffset ? room::curtainDown
                                                                                            : room::curtainUp);
        room.step();
    }
}
BENCHMARK(BM_RoomStep);

// The room's worst frame: 80 steps of each of its three tickers.
static void BM_RoomWorstFrame(benchmark::State& state) {
    LocalSharedMemory block;
    RoomModel room(block);
    SimClock clock(room.tickers());
    clock.setSpeed(worstSpeed);
    block.write(room::curtainMotorSlot, room::curtainUp);
    int steps = 0;
    for (auto _ : state) steps = clock.advance(stall);
    state.counters["steps"] = steps;
}
BENCHMARK(BM_RoomWorstFrame)->Unit(benchmark::kMicrosecond);

static void BM_CarStepOnCircuit(benchmark::State& state) {
    LocalSharedMemory block;
    SelfDrivingModel car(block, corvane::testing::circuitTrack());
    for (auto _ : state) {
        keepLane(block);
        car.step();
    }
}
BENCHMARK(BM_CarStepOnCircuit)->Unit(benchmark::kMicrosecond);

// The program's worst frame: 80 car steps at speed 10, the car lapping the circuit.
static void BM_CarWorstFrameOnCircuit(benchmark::State& state) {
    LocalSharedMemory block;
    SelfDrivingModel car(block, corvane::testing::circuitTrack());
    SimClock clock(car.tickers());
    clock.setSpeed(worstSpeed);
    int steps = 0;
    for (auto _ : state) {
        keepLane(block);
        steps = clock.advance(stall);
    }
    state.counters["steps"] = steps;
}
BENCHMARK(BM_CarWorstFrameOnCircuit)->Unit(benchmark::kMillisecond);

// The scan's own worst case: nothing within reach, so every ray probes all 100 cells;
// once in the open (no bounds test per probe) and once at the top edge of the mask,
// where the rays that leave it are probed with bounds tests.
static void BM_CarWorstFrameInTheOpen(benchmark::State& state) {
    const bool nearEdge = state.range(0) == 1;
    LocalSharedMemory block;
    SelfDrivingModel car(block, corvane::testing::emptyTrack());
    if (nearEdge) {
        block.write(self_driving::driveSlot, 2);
        while (car.pivotY() > 20) car.step();
    }
    block.write(self_driving::driveSlot, self_driving::driveStop);
    SimClock clock(car.tickers());
    clock.setSpeed(worstSpeed);
    int steps = 0;
    for (auto _ : state) steps = clock.advance(stall);
    state.counters["steps"] = steps;
    state.SetLabel(nearEdge ? "at the edge" : "in the open");
}
BENCHMARK(BM_CarWorstFrameInTheOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
