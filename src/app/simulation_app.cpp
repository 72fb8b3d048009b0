#include "app/simulation_app.h"

#include <QPointer>
#include <QStringList>
#include <exception>

#include "app/frame/app_language.h"
#include "app/frame/localized_app.h"
#include "app/frame/message_screen.h"
#include "core/l10n/app_localizations.h"
#include "core/shared_memory/platform_shared_memory.h"
#include "core/storage/prefs_settings_store.h"
#include "simulations/kit/qt_size.h"
#include "simulations/kit/scene/assets.h"
#include "simulations/kit/scene/scene_images.h"
#include "simulations/kit/shell/menu_icons.h"
#include "simulations/kit/shell/sim_shell.h"
#include "simulations/kit/simulation_module.h"
#include "simulations/modules.h"

namespace corvane {
namespace {

const QSize minimumWindowSize{360, 220};
const QSize unknownWindowSize{420, 220};
const QString unknownWindowName = QStringLiteral("unknown");

// A message in place of the simulation. The message window opens at the simulation's bounds
// but never saves its own over them.
void showMessageScreen(AppWindow& window, const QString& language, const QString& message) {
    window.setBoundsSaving(false);
    QPointer<AppWindow> target(&window);
    window.setContent(new LocalizedApp(language, [message, target](QWidget* parent) {
        return new MessageScreen(message, [target] {
            if (target) target->close();
        }, parent);
    }));
}

// What went wrong, for the message screen.
QString messageOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

// Whether the user still waits for this window: it was not closed during a wait.
bool stillShown(const QPointer<AppWindow>& window) { return window && !window->isClosing(); }

}  // namespace

SimulationEnvironment SimulationEnvironment::real() {
    return SimulationEnvironment{
        .openSettings = [] { return std::make_shared<PrefsSettingsStore>(); },
        .acquireGuard = [](std::string_view id) { return SingleInstance::tryAcquire(id); },
        .openBlock = [](const std::string& name) -> std::unique_ptr<SharedMemory> {
            return PlatformSharedMemory::openOrCreate(name);
        },
        .screens = AppWindow::visibleScreens,
        .assetRoot = corvane::assetRoot(),
        .now = {},
    };
}

QCoro::Task<AppWindow*> runSimulation(QString id, std::optional<QString> language, SimulationEnvironment environment) {
    std::shared_ptr<SettingsStore> settings = environment.openSettings();
    const QString languageCode = co_await resolveLanguage(language, *settings);
    const AppLocalizations& texts = lookupAppLocalizations(languageCode.toStdString());
    const SimulationModule* module = findModule(id.toStdString());

    if (!module) {
        QPointer<AppWindow> window = co_await AppWindow::init(unknownWindowSize, unknownWindowName, minimumWindowSize,
                                                             settings, texts.appTitle, environment.screens);
        if (!stillShown(window)) co_return nullptr;
        showMessageScreen(*window, languageCode, texts.unknownSimulation + id);
        co_return window;
    }

    const ModuleDescriptor& descriptor = module->descriptor();
    const QString title = texts.appTitle + QStringLiteral(" - ") + module->name(languageCode.toStdString());
    QPointer<AppWindow> window = co_await AppWindow::init(toQSize(descriptor.defaultWindowSize()), id,
                                                         minimumWindowSize, settings, title, environment.screens);
    if (!stillShown(window)) co_return nullptr;

    std::shared_ptr<SingleInstance> guard = environment.acquireGuard(descriptor.id);
    if (!guard) {
        showMessageScreen(*window, languageCode, texts.simulationAlreadyOpen);
        co_return window;
    }
    window->addCloseHook([guard] { guard->release(); });

    std::shared_ptr<SharedMemory> block;
    try {
        block = environment.openBlock(descriptor.mappingName);
    } catch (const SharedMemoryException& failure) {
        showMessageScreen(*window, languageCode,
                          texts.sharedMemoryOpenFailed + QString::fromStdString(failure.message()));
        co_return window;
    } catch (const std::exception& failure) {
        // Anything else the system can throw here (a function it lacks, no memory) must not
        // leave an empty window holding the guard either.
        showMessageScreen(*window, languageCode, texts.sharedMemoryOpenFailed + QString::fromUtf8(failure.what()));
        co_return window;
    }
    block->clear();
    window->addCloseHook([block] { block->close(); });

    // A simulation without its pictures would open as an empty window; say which file is
    // missing instead, so it can be restored. The pictures are read while the model is made
    // (the car's reads its track): both wait on files. Both are waited for whatever happens,
    // and a failure of the model's is the one reported, as when it was made first.
    QCoro::Task<std::shared_ptr<const SceneImages>> pictures = SceneImages::load(descriptor, environment.assetRoot);
    std::unique_ptr<SimulationModel> model;
    std::shared_ptr<const SceneImages> images;
    MenuIcons icons;
    std::exception_ptr failure;
    try {
        model = co_await module->createModelAsync(*block, environment.assetRoot);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    try {
        images = co_await std::move(pictures);
        if (!failure) icons = MenuIcons::load(environment.assetRoot);
    } catch (const std::exception&) {
        if (!failure) failure = std::current_exception();
    }
    if (!stillShown(window)) co_return nullptr;
    if (failure) {
        showMessageScreen(*window, languageCode, texts.simulationFileLoadFailed + messageOf(failure));
        co_return window;
    }

    // The shell takes the model; a simulation window keeps its language for its whole life,
    // so the root builds its home exactly once.
    auto pendingModel = std::make_shared<std::unique_ptr<SimulationModel>>(std::move(model));
    AppWindow* shellWindow = window.data();
    window->setContent(new LocalizedApp(languageCode, [module, block, pendingModel, images, icons, shellWindow,
                                                       root = environment.assetRoot,
                                                       now = environment.now](QWidget* parent) {
        Q_ASSERT(*pendingModel);
        return new SimShell(*module, block, std::move(*pendingModel), images, icons, root, shellWindow, parent, now);
    }));
    co_return window;
}

}  // namespace corvane
