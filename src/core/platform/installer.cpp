/*
 * Starts the installer detached with the silent flag. Outside Windows it first adds owner read and
 * execute permission. A refusal from either step becomes an InstallerStartFailure.
 */
#include "core/platform/installer.h"

#include <QDir>
#include <QFile>

#include <optional>
#include <string>

#include "core/platform/detached_process.h"

namespace corvane {

QCoro::Task<> launchInstaller(QString file) {
#ifndef _WIN32
    QFile installer(file);
    if (!installer.setPermissions(installer.permissions() | QFileDevice::ExeOwner | QFileDevice::ReadOwner)) {
        throw InstallerStartFailure("cannot make the installer executable: " + installer.errorString().toStdString());
    }
#endif
    // Native separators give Windows backslashes in the program path.
    const std::optional<std::string> refusal =
        startDetachedProcess(QDir::toNativeSeparators(file).toStdString(), {"/S"});
    if (refusal) throw InstallerStartFailure(*refusal);
    co_return;
}

}  // namespace corvane
