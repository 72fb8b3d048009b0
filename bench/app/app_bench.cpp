// The window benchmarks' shared parts, and their main(): Google Benchmark inside a Qt
// application, offscreen unless a platform is chosen.

#include "app_bench.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>

#include "support/run_task.h"

namespace corvane::bench {

std::shared_ptr<const SceneImages> loadSceneImages(const ModuleDescriptor& simulation, const QString& root) {
    return testing::runTask(SceneImages::load(simulation, root));
}

double peakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace corvane::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
