#include "home/update_controller.h"

#include <QFile>
#include <QPointer>

#include <algorithm>
#include <exception>

#include "home/home_services.h"

namespace corvane {
namespace {

// The failures of these two steps are caught here, in coroutines that hold no QPointer and
// await nothing in a handler: GCC 12 miscompiles a coroutine that mixes a try block around
// co_await with a QPointer (the pointer is released twice).

// The update folder and the download; every failure turned into the failure kind to show.
QCoro::Task<std::variant<QString, UpdateFailure>> fetchInstaller(const UpdateController::Operations& operations,
                                                                 const UpdateInfo& info,
                                                                 const UpdateProgress& progress) {
    std::optional<UpdateFailure> failure;
    QString file;
    try {
        const QString folder = co_await operations.updateFolder();
        file = co_await operations.download(info, folder, progress);
    } catch (const UpdateException& downloadFailure) {
        failure = downloadFailure.integrity() ? UpdateFailure::integrity : UpdateFailure::download;
    } catch (const std::exception&) {
        // The update folder could not be had: as good as a failed download.
        failure = UpdateFailure::download;
    }
    if (failure) co_return *failure;
    co_return file;
}

// Whether the system started the installer.
QCoro::Task<bool> startInstaller(const UpdateController::Operations& operations, const QString& file) {
    bool started = false;
    try {
        co_await operations.launchInstaller(file);
        started = true;
    } catch (const std::exception&) {
    }
    co_return started;
}

}  // namespace

UpdateController::Operations UpdateController::Operations::from(const HomeServices& services) {
    return Operations{
        .check = [updates = services.updates](AppVersion current) { return updates->check(current); },
        .download = [updates = services.updates](const UpdateInfo& info, const QString& folder,
                                                  const UpdateProgress& onProgress) {
            return updates->download(info, folder, onProgress);
        },
        .updateFolder = services.updateFolder,
        .launchInstaller = services.launchInstaller,
        .closeWindow = services.closeWindow,
    };
}

UpdateController::UpdateController(AppVersion current, Operations operations, QObject* parent)
    : QObject(parent), m_current(current), m_operations(std::move(operations)) {}

bool UpdateController::isBusy() const {
    return m_phase == UpdatePhase::checking || m_phase == UpdatePhase::downloading ||
           m_phase == UpdatePhase::installing;
}

void UpdateController::set(UpdatePhase phase) {
    m_phase = phase;
    Q_EMIT changed();
}

QCoro::Task<> UpdateController::check() {
    if (isBusy()) co_return;
    set(UpdatePhase::checking);
    QPointer<UpdateController> self(this);
    const UpdateCheck result = co_await m_operations.check(m_current);
    if (!self) co_return;
    if (std::holds_alternative<UpToDate>(result)) {
        m_info.reset();
        set(UpdatePhase::upToDate);
    } else if (const auto* available = std::get_if<UpdateAvailable>(&result)) {
        m_info = available->info;
        set(UpdatePhase::available);
    } else {
        // A download or integrity failure of an earlier attempt is replaced only here, by
        // the check's own; a successful check leaves it for the dialog to keep showing.
        m_failure = UpdateFailure::check;
        set(m_info ? UpdatePhase::available : UpdatePhase::failed);
    }
}

void UpdateController::onProgress(qint64 received, qint64 total) {
    m_progress = total >= 1 ? std::clamp(static_cast<double>(received) / static_cast<double>(total), 0.0, 1.0) : 0.0;
    Q_EMIT changed();
}

QCoro::Task<> UpdateController::install() {
    if (!m_info || isBusy()) co_return;
    const UpdateInfo info = *m_info;
    m_progress = 0;
    m_failure.reset();
    set(UpdatePhase::downloading);

    QPointer<UpdateController> self(this);
    const UpdateProgress progress = [self](qint64 received, qint64 total) {
        if (self) self->onProgress(received, total);
    };
    const std::variant<QString, UpdateFailure> fetched = co_await fetchInstaller(m_operations, info, progress);
    if (!self) co_return;
    if (const auto* failure = std::get_if<UpdateFailure>(&fetched)) {
        m_failure = *failure;
        set(UpdatePhase::available);
        co_return;
    }
    const QString file = std::get<QString>(fetched);

    set(UpdatePhase::installing);
    const bool started = co_await startInstaller(m_operations, file);
    if (!started) {
        // An installer that cannot be started must not stay behind either; the learner can
        // try again from the dialog.
        QFile::remove(file);
        if (!self) co_return;
        m_failure = UpdateFailure::download;
        set(UpdatePhase::available);
        co_return;
    }
    if (!self) co_return;
    co_await m_operations.closeWindow();
}

}  // namespace corvane
