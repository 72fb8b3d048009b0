#include "home/home_services.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPointer>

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

}  // namespace

HomeServices HomeServices::production(std::shared_ptr<SettingsStore> settings,
                                      SimLauncher::Arguments simulationArguments,
                                      std::function<void()> closeMainWindow) {
    auto api = std::make_shared<ApiClient>();
    auto libraries = std::make_shared<LibraryService>(*api);
    auto docVid = std::make_shared<DocVidService>(*api);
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
        .updates = std::move(updates),
        .currentVersion = AppVersion::current(),
        .launchInstaller = corvane::launchInstaller,
    };
}

}  // namespace corvane
