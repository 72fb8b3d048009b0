// One frame of the self-driving window's picture at the default window size: the track, its
// lines, the car turned to its heading and the red lidar rays, painted the way a model
// notification does. The program's main() is the window benchmarks' shared one.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QWidget>

#include "app_bench.h"
#include "core/shared_memory/shared_memory.h"
#include "simulations/kit/scene/image_mask_loader.h"
#include "simulations/kit/scene/scene_images.h"
#include "simulations/kit/scene/scene_view.h"
#include "simulations/kit/sim_scope.h"
#include "simulations/kit/simulation_module.h"
#include "simulations/modules.h"
#include "simulations/self_driving/self_driving_model.h"
#include "simulations/self_driving/self_driving_slots.h"
#include "support/run_task.h"

namespace corvane {
namespace {

// The default window is 697 × 981; the menu bar (34), its divider (1) and the control panel
// (100) leave the scene view 697 × 846.
constexpr QSize sceneViewSize(697, 846);

const ModuleDescriptor& descriptor() { return findModule("self_driving")->descriptor(); }

std::shared_ptr<const SceneImages> carImages() {
    static const std::shared_ptr<const SceneImages> images =
        bench::loadSceneImages(descriptor(), QStringLiteral(CORVANE_SOURCE_ROOT));
    return images;
}

const ImageMask& trackMask() {
    static const ImageMask mask = [] {
        const ModuleDescriptor& d = descriptor();
        return testing::runTask(loadImageMask(QString::fromStdString(*d.maskAsset), d.logicalSize.width,
                                              d.logicalSize.height, QStringLiteral(CORVANE_SOURCE_ROOT)));
    }();
    return mask;
}

// state.range(0): 0 at the start (upright car, rays to both sides of the lane); 1 entering
// the first bend, the car turned about 34 degrees with its rays.
void selfDrivingFrame(benchmark::State& state) {
    LocalSharedMemory memory;
    SelfDrivingModel model(memory, trackMask());
    if (state.range(0) == 1) {
        // Drive 2 is never stopped by the guard: the picture is all that matters here.
        memory.write(self_driving::driveSlot, 2);
        memory.write(self_driving::steeringSlot, 20);
        for (int i = 0; i < 100; ++i) model.step();
        if (model.heading() < 30) throw std::logic_error("the car did not turn");
    }
    QWidget shell;
    new SimScope(model, &shell);
    SceneView view(*findModule("self_driving"), model, carImages(), &shell);
    view.resize(sceneViewSize);
    // The window's backing store on a 1× display is a premultiplied 32-bit image like this.
    QImage frame(sceneViewSize, QImage::Format_ARGB32_Premultiplied);

    for (auto _ : state) {
        view.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["rays"] = static_cast<double>(model.lidarLines().size());
    state.counters["heading"] = model.heading();
}
// Wall time: Qt's raster engine spreads large image draws over worker threads.
BENCHMARK(selfDrivingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvane
