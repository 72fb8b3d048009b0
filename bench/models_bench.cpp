#include <benchmark/benchmark.h>

#include "core/shared_memory/shared_memory.h"
#include "simulations/elevator/elevator_model.h"
#include "simulations/garage/garage_model.h"

using namespace corvane;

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
