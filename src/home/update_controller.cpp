#include "home/update_controller.h"

#include <QFile>
#include <QPointer>

#include <algorithm>
#include <exception>

#include "home/home_services.h"

namespace corvane {

UpdateController::Operations UpdateController::Operations::from(const HomeServices& services) {
    return Operations{
        .check = [updates = services.updates](AppVersion current) { return updates->check(current); },
        .download = [updates = services.updates](UpdateInfo info, QString folder, UpdateProgress onProgress) {
            return updates->download(std::move(info), std::move(folder), std::move(onProgress));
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
    QString file;
    try {
        const QString folder = co_await m_operations.updateFolder();
        if (!self) co_return;
        file = co_await m_operations.download(info, folder, [self](qint64 received, qint64 total) {
            if (self) self->onProgress(received, total);
        });
    } catch (const UpdateException& failure) {
        if (!self) co_return;
        m_failure = failure.integrity() ? UpdateFailure::integrity : UpdateFailure::download;
        set(UpdatePhase::available);
        co_return;
    } catch (const std::exception&) {
        // The update folder could not be had: as good as a failed download.
        if (!self) co_return;
        m_failure = UpdateFailure::download;
        set(UpdatePhase::available);
        co_return;
    }
    if (!self) co_return;

    set(UpdatePhase::installing);
    try {
        co_await m_operations.launchInstaller(file);
    } catch (const std::exception&) {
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
