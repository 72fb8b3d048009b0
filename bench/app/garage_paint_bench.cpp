// One frame of the garage window's picture at the default window size: the letterboxed
// scene with its five pictures and the keypad, painted the way a model notification does.
// The program's main() is the window benchmarks' shared one (app_bench.cpp).

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "app_bench.h"
#include "core/shared_memory/shared_memory.h"
#include "simulations/garage/garage_model.h"
#include "simulations/kit/scene/scene_images.h"
#include "simulations/kit/scene/scene_view.h"
#include "simulations/kit/sim_scope.h"
#include "simulations/kit/simulation_module.h"
#include "simulations/modules.h"

namespace corvane {
namespace {

// The default garage window is 1035 × 827; the menu bar (34), its divider (1) and the
// control panel (120) leave the scene view 1035 × 672.
constexpr QSize sceneViewSize(1035, 672);

std::shared_ptr<const SceneImages> garageImages() {
    static const std::shared_ptr<const SceneImages> images =
        bench::loadSceneImages(findModule("garage")->descriptor(), QStringLiteral(CORVANE_SOURCE_ROOT));
    return images;
}

// state.range(0): 0 lamp off and door closed (five layers drawn whole), 1 lamp on, door half
// open and the warning light on.
void garageFrame(benchmark::State& state) {
    LocalSharedMemory memory;
    GarageModel model(memory);
    if (state.range(0) == 1) {
        memory.write(12, 1);
        for (int i = 0; i < 106; ++i) model.step();
        memory.write(13, 1);
        memory.write(17, 1);
        memory.write(14, 255);
    }
    QWidget shell;
    new SimScope(model, &shell);
    SceneView view(*findModule("garage"), model, garageImages(), &shell);
    view.resize(sceneViewSize);
    // The window's backing store on a 1× display is a premultiplied 32-bit image like this.
    QImage frame(sceneViewSize, QImage::Format_ARGB32_Premultiplied);

    for (auto _ : state) {
        view.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
// Wall time: Qt's raster engine spreads large image draws over worker threads.
BENCHMARK(garageFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvane
