#include "app/main_app.h"

#include <QPointer>
#include <QVBoxLayout>
#include <vector>

#include "app/app_args.h"
#include "app/frame/app_language.h"
#include "app/frame/localized_app.h"
#include "core/l10n/app_localizations.h"
#include "core/storage/prefs_settings_store.h"
#include "core/storage/settings_keys.h"
#include "home/catalog_controller.h"
#include "home/home_scope.h"
#include "home/home_screen.h"
#include "home/toolchain_controller.h"
#include "home/update_controller.h"
#include "home/workspace_controller.h"
#include "simulations/kit/scene/assets.h"
#include "simulations/registry.h"

namespace corvane {
namespace {

const QSize defaultSize{1000, 680};
const QSize minimumSize{860, 600};
const QString windowName = QStringLiteral("main");

}  // namespace

std::vector<SimulationEntry> launcherSimulations() {
    std::vector<SimulationEntry> entries;
    for (const ModuleDescriptor& module : simulationRegistry()) {
        entries.push_back(SimulationEntry{
            .id = QString::fromStdString(module.id),
            .catalogIndex = module.catalogIndex,
            .menuIcon = QString::fromStdString(module.menuIcon),
            .nameTr = QString::fromStdString(module.nameTr),
            .nameEn = QString::fromStdString(module.nameEn),
        });
    }
    return entries;
}

namespace {

// The launcher's root: it owns the services and the controllers for the window's life, and
// under them the texts root with the home screen, which a language switch rebuilds while
// the controllers (selection, loaded content, workspace) stay as they are.
class MainApp : public QWidget {
public:
    MainApp(QString language, HomeServices services, QString assetRoot, QWidget* parent)
        : QWidget(parent),
          m_services(std::move(services)),
          m_simulations(launcherSimulations()),
          m_assetRoot(std::move(assetRoot)),
          m_workspace(*m_services.libraries, *m_services.settings),
          m_update(m_services.currentVersion, UpdateController::Operations::from(m_services)),
          m_toolchain(m_services.findTool, [docVid = m_services.docVid](int index) { return docVid->fetch(index); }),
          m_catalog([docVid = m_services.docVid](int index) { return docVid->fetch(index); }),
          m_scope{m_services, m_workspace, m_catalog, m_toolchain, m_update} {
        setObjectName(QStringLiteral("main-app"));
        // The start-up tasks run side by side, in this order; each controller tells its
        // screens when its own task is done.
        m_workspace.load();
        m_update.check();
        m_toolchain.check();

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_root = new LocalizedApp(std::move(language), [this](QWidget* parent) { return buildHome(parent); }, this);
        layout->addWidget(m_root);
    }

    ~MainApp() override {
        // The screens hold references to the controllers: they go before them.
        delete m_root;
    }

private:
    // The texts root builds its home under itself, with its language installed.
    QWidget* buildHome(QWidget* root) {
        const QString language = static_cast<LocalizedApp*>(root)->languageCode();
        return new HomeScreen(m_scope, m_simulations, language, [this](QString code) { setLanguage(std::move(code)); },
                              m_assetRoot, root);
    }

    void setLanguage(QString code) {
        // The press comes from a button of the screen about to be rebuilt: rebuild once it
        // has returned, never from inside its own click.
        QMetaObject::invokeMethod(
            this,
            [this, code] {
                m_root->setLanguage(code);
                m_services.settings->setString(SettingsKeys::language(), code);
            },
            Qt::QueuedConnection);
    }

    HomeServices m_services;
    std::vector<SimulationEntry> m_simulations;
    QString m_assetRoot;
    // Created in this order; the screens that read them go first when the window closes.
    WorkspaceController m_workspace;
    UpdateController m_update;
    ToolchainController m_toolchain;
    CatalogController m_catalog;
    HomeScope m_scope;
    LocalizedApp* m_root = nullptr;
};

}  // namespace

MainAppEnvironment MainAppEnvironment::real() {
    return MainAppEnvironment{
        .openSettings = [] { return std::make_shared<PrefsSettingsStore>(); },
        .screens = AppWindow::visibleScreens,
        .services =
            [](std::shared_ptr<SettingsStore> settings, std::function<void()> closeWindow) {
                return HomeServices::production(std::move(settings), AppArgs::forSimulation, std::move(closeWindow));
            },
        .assetRoot = corvane::assetRoot(),
    };
}

QCoro::Task<AppWindow*> runMainApp(std::optional<QString> language, MainAppEnvironment environment) {
    std::shared_ptr<SettingsStore> settings = environment.openSettings();
    const QString languageCode = co_await resolveLanguage(language, *settings);
    QPointer<AppWindow> window = co_await AppWindow::init(defaultSize, windowName, minimumSize, settings,
                                                         lookupAppLocalizations(languageCode.toStdString()).appTitle,
                                                         environment.screens);
    if (!window || window->isClosing()) co_return nullptr;
    HomeServices services = environment.services(settings, [window] {
        if (window) window->close();
    });
    window->setContent(new MainApp(languageCode, std::move(services), environment.assetRoot, window));
    co_return window;
}

}  // namespace corvane
