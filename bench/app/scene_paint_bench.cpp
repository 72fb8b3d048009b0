// One frame of the elevator's and the room's pictures at their windows' default sizes, with
// the shipped pictures and the scene controls, painted the way a model notification does.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QWidget>

#include "app_bench.h"
#include "core/shared_memory/shared_memory.h"
#include "simulations/elevator/elevator_model.h"
#include "simulations/kit/scene/scene_images.h"
#include "simulations/kit/scene/scene_view.h"
#include "simulations/kit/sim_scope.h"
#include "simulations/kit/simulation_module.h"
#include "simulations/modules.h"
#include "simulations/room/room_model.h"

namespace corvane {
namespace {

// The elevator window (685 × 949) less its 270-wide panel, menu bar (34) and divider (1).
constexpr QSize elevatorViewSize(415, 914);
// The room window (1016 × 860) less its menu bar, divider and 140-high panel.
constexpr QSize roomViewSize(1016, 685);

std::shared_ptr<const SceneImages> loadImages(const char* id) {
    return bench::loadSceneImages(findModule(id)->descriptor(), QStringLiteral(CORVANE_SOURCE_ROOT));
}

void paintFrames(benchmark::State& state, const char* id, SimulationModel& model,
                 const std::shared_ptr<const SceneImages>& images, QSize viewSize) {
    QWidget shell;
    new SimScope(model, &shell);
    SceneView view(*findModule(id), model, images, &shell);
    view.resize(viewSize);
    // The window's backing store on a 1× display is a premultiplied 32-bit image like this.
    QImage frame(viewSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

// state.range(0): 0 after a reset (doors closed, one lamp), 1 cabin between floors with a
// door half open and every arrow lit (the most layers).
void elevatorFrame(benchmark::State& state) {
    static const std::shared_ptr<const SceneImages> images = loadImages("elevator");
    LocalSharedMemory memory;
    ElevatorModel model(memory);
    if (state.range(0) == 1) {
        memory.write(elevator::cabinMotor, 2);
        memory.write(elevator::floor2DoorMotor, 1);
        for (int i = 0; i < 20; ++i) model.step();
        memory.write(elevator::cabinMotor, 0);
        for (const elevator::FloorSlots& f : elevator::floorSlots) {
            memory.write(f.upLight, 1);
            memory.write(f.downLight, 1);
            memory.write(f.upCallLamp, 1);
        }
    }
    paintFrames(state, "elevator", model, images, elevatorViewSize);
}
BENCHMARK(elevatorFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// state.range(0): 0 after a reset, 1 with the air stream, the lamp's light and the curtain half up.
void roomFrame(benchmark::State& state) {
    static const std::shared_ptr<const SceneImages> images = loadImages("room");
    LocalSharedMemory memory;
    RoomModel model(memory);
    if (state.range(0) == 1) {
        memory.write(4, 1);
        for (int i = 0; i < 140; ++i) model.step();
        memory.write(0, 1);
        memory.write(1, 1);
        model.setLux(600);
    }
    paintFrames(state, "room", model, images, roomViewSize);
}
BENCHMARK(roomFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvane
