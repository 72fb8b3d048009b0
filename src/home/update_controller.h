#pragma once

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <utility>

#include "core/config/app_version.h"
#include "core/net/update_service.h"

namespace corvane {

struct HomeServices;

// Where the update stands. `checking`, `downloading` and `installing` are the busy phases;
// `installing` is left only by the window closing.
enum class UpdatePhase { idle, checking, upToDate, available, downloading, installing, failed };

// The last failure: the check, the download (or anything else that kept the installer from
// starting), or the downloaded file's hash.
enum class UpdateFailure { check, download, integrity };

// The launcher's update state. While `info` is present a newer version is known and the
// launcher treats it as required. Notifies after every phase change and every progress step.
class UpdateController : public QObject {
    Q_OBJECT
public:
    // What the controller does to the world; HomeServices gives the real ones.
    struct Operations {
        std::function<QCoro::Task<UpdateCheck>(AppVersion current)> check;
        // The arguments stay alive until the returned task ends.
        std::function<QCoro::Task<QString>(const UpdateInfo& info, const QString& folder,
                                           const UpdateProgress& onProgress)>
            download;
        std::function<QCoro::Task<QString>()> updateFolder;
        std::function<QCoro::Task<>(const QString& file)> launchInstaller;
        std::function<QCoro::Task<>()> closeWindow;

        static Operations from(const HomeServices& services);
    };

    UpdateController(AppVersion current, Operations operations, QObject* parent = nullptr);

    // Asks the service host whether a newer version exists; does nothing while busy. A
    // failed check keeps an update found earlier on offer.
    QCoro::Task<> check();
    // Downloads, verifies and starts the known update, then closes the window. Does nothing
    // without `info` or while busy. A failure returns to `available` with nothing left on disk.
    QCoro::Task<> install();

    const AppVersion& current() const { return m_current; }
    UpdatePhase phase() const { return m_phase; }
    const std::optional<UpdateInfo>& info() const { return m_info; }
    std::optional<UpdateFailure> failure() const { return m_failure; }
    // 0 to 1 during a download; 0 while the reply declares no length.
    double progress() const { return m_progress; }
    bool isBusy() const;

    // True exactly once: the first time the launcher offers a known update by itself. Kept
    // here, not in the home screen, because a language switch builds a new home screen and
    // the learner must not be shown the dialog again for it.
    bool takeFirstOffer() { return !std::exchange(m_offered, true); }

Q_SIGNALS:
    void changed();

private:
    void set(UpdatePhase phase);
    void onProgress(qint64 received, qint64 total);

    AppVersion m_current;
    Operations m_operations;
    UpdatePhase m_phase = UpdatePhase::idle;
    std::optional<UpdateInfo> m_info;
    std::optional<UpdateFailure> m_failure;
    double m_progress = 0;
    bool m_offered = false;
};

}  // namespace corvane
