// The launcher's start: from runMainApp to the home screen's first painted frame, and, for
// the first start of the process, from the process's exec to that frame. Run alone, so the
// figures are a cold start's. The service bundle is the real one, pointed at a loopback port
// that accepts connections and never answers, so a start-up task waiting on the network
// would show here as a late first frame.

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTcpServer>

#include "app/app_args.h"
#include "app/main_app.h"
#include "app_bench.h"
#include "support/memory_settings_store.h"

namespace corvane {
namespace {

// Milliseconds since this process was started by exec, as the kernel counts them.
double millisecondsSinceExec() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QString text = QString::fromLatin1(stat.readAll());
    const QStringList fields = text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
    const double startTicks = fields.value(19).toDouble();  // field 22 of the whole line
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Notes the first paint of the home screen.
class FirstPaint : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("home-screen")) painted = true;
        return false;
    }
};

void launcherFirstFrame(benchmark::State& state) {
    QTcpServer silent;  // accepts, never answers
    silent.listen(QHostAddress::LocalHost);
    const Endpoints silentHost(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort())));
    MainAppEnvironment environment = MainAppEnvironment::real();
    environment.openSettings = [] { return std::make_shared<testing::MemorySettingsStore>(); };
    environment.services = [&](std::shared_ptr<SettingsStore> settings, std::function<void()> close) {
        HomeServices services = HomeServices::production(std::move(settings), AppArgs::forSimulation, std::move(close));
        services.endpoints = silentHost;
        services.docVid = std::make_shared<DocVidService>(*services.api, silentHost);
        return services;
    };
    FirstPaint watcher;
    qApp->installEventFilter(&watcher);
    double sinceExec = -1;

    for (auto _ : state) {
        watcher.painted = false;
        QPointer<AppWindow> window = QCoro::waitFor(runMainApp(std::nullopt, environment));
        QElapsedTimer limit;
        limit.start();
        while (!watcher.painted && limit.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (sinceExec < 0) sinceExec = millisecondsSinceExec();
        state.PauseTiming();
        window->close();
        while (window) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.ResumeTiming();
    }
    qApp->removeEventFilter(&watcher);
    state.counters["exec_to_first_frame_ms"] = sinceExec;
    state.counters["peak_rss_MiB"] = bench::peakResidentMiB();
}
BENCHMARK(launcherFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace corvane
