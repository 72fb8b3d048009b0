// The elevator's start-up cost, its heaviest of the four: reading its seventeen pictures and
// painting the first frame of the scene at the default window size. /1 reads them prepared,
// from beside the program as a build leaves them; /0 decodes the shipped pictures, as a window
// without its prepared files does. Run each alone (--benchmark_filter), so the peak resident
// memory it reports is its own and not another benchmark's. The program's main() is the window
// benchmarks' shared one (app_bench.cpp).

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

namespace corvane {
namespace {

// The elevator window (685 × 949) less its 270-wide panel, menu bar (34) and divider (1).
constexpr QSize viewSize(415, 914);

void elevatorFirstFrame(benchmark::State& state) {
    const QString root = QString::fromUtf8(state.range(0) == 1 ? CORVANE_PROGRAM_ROOT : CORVANE_SOURCE_ROOT);
    const SimulationModule& module = *findModule("elevator");
    const ModuleDescriptor& d = module.descriptor();
    LocalSharedMemory memory;
    ElevatorModel model(memory);
    QWidget shell;
    new SimScope(model, &shell);
    QImage frame(viewSize, QImage::Format_ARGB32_Premultiplied);
    const double before = bench::peakResidentMiB();

    for (auto _ : state) {
        const std::shared_ptr<const SceneImages> images = bench::loadSceneImages(d, root);
        SceneView view(module, model, images, &shell);
        view.resize(viewSize);
        view.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["peak_rss_MiB"] = bench::peakResidentMiB();
    state.counters["rss_before_MiB"] = before;
}
// Wall time: the pictures decode on worker threads.
BENCHMARK(elevatorFirstFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace corvane
