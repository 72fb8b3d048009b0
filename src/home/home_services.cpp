#include "home/home_services.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroSignal>

#include "core/platform/installer.h"

namespace corvane {
namespace {

QCoro::Task<bool> openInSystem(QUrl url) { co_return QDesktopServices::openUrl(url); }

QCoro::Task<std::optional<QString>> pickFolderInSystem(QString confirmLabel) {
    QPointer<QFileDialog> dialog = new QFileDialog(QApplication::activeWindow());
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setLabelText(QFileDialog::Accept, confirmLabel);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog) co_return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    dialog->deleteLater();
    if (result != QDialog::Accepted || chosen.isEmpty()) co_return std::nullopt;
    co_return QDir::toNativeSeparators(chosen.constFirst());
}

QCoro::Task<QString> systemUpdateFolder() {
    co_return QDir::toNativeSeparators(QDir::tempPath() + QStringLiteral("/corvane_update"));
}

// The tool searches wait on other programs for up to ten seconds each; they get threads of
// their own, so they never hold up the shared pool or the window.
QThreadPool& toolSearchThreads() {
    static QThreadPool* pool = [] {
        auto* threads = new QThreadPool;
        threads->setMaxThreadCount(2);
        return threads;
    }();
    return *pool;
}

// The search's end is awaited as the watcher's signal. Awaiting the QFuture itself through
// QCoro 0.8 released this frame's parameters once too often (the checker was freed after the
// first search, and the second one crashed).
QCoro::Task<std::optional<ToolInfo>> searchInThread(std::shared_ptr<const ToolchainChecker> checker, ToolKind kind) {
    QFutureWatcher<std::optional<ToolInfo>> watcher;
    // The watcher reports the end through an event, so it cannot come before the wait begins.
    watcher.setFuture(QtConcurrent::run(&toolSearchThreads(), [checker, kind] { return checker->find(kind); }));
    co_await qCoro(&watcher, &QFutureWatcherBase::finished);
    co_return watcher.result();
}

}  // namespace

HomeServices HomeServices::production(std::shared_ptr<SettingsStore> settings,
                                      SimLauncher::Arguments simulationArguments,
                                      std::function<void()> closeMainWindow) {
    auto api = std::make_shared<ApiClient>();
    auto libraries = std::make_shared<LibraryService>(*api);
    auto docVid = std::make_shared<DocVidService>(*api);
    // Both see the environment as it was when the launcher started.
    auto editor = std::make_shared<const VsCodeLauncher>(environmentList());
    auto toolchain = std::make_shared<const ToolchainChecker>(environmentList());
    auto updates = std::make_shared<UpdateService>(*api, *libraries);
    auto launcher = std::make_shared<SimLauncher>(QCoreApplication::applicationFilePath().toStdString(),
                                                  std::move(simulationArguments));
    return HomeServices{
        .endpoints = Endpoints::configured(),
        .api = std::move(api),
        .docVid = std::move(docVid),
        .libraries = std::move(libraries),
        .settings = std::move(settings),
        .launcher = std::move(launcher),
        .pictures = std::make_shared<PictureLoader>(PictureLoader::defaultCacheFolder()),
        .openUrl = openInSystem,
        .pickFolder = pickFolderInSystem,
        .updateFolder = systemUpdateFolder,
        .closeWindow = [close = std::move(closeMainWindow)]() -> QCoro::Task<> {
            close();
            co_return;
        },
        .openInEditor = [editor](QString folder) { return editor->open(std::move(folder)); },
        .findTool = [toolchain](ToolKind kind) { return searchInThread(toolchain, kind); },
        .updates = std::move(updates),
        .currentVersion = AppVersion::current(),
        .launchInstaller = corvane::launchInstaller,
    };
}

}  // namespace corvane
