#pragma once

#include <QSettings>

#include "core/storage/settings_store.h"

namespace corvane {

// The settings store on QSettings: the user registry on Windows, an ini file under the XDG
// config folder on Linux. The launcher and every simulation process open the same store, so
// each read first picks up what another process wrote and each write reaches the disk at once.
class PrefsSettingsStore final : public SettingsStore {
public:
    static constexpr const char* organizationName = "Corvane";
    static constexpr const char* applicationName = "Corvane";

    // The user's own store.
    PrefsSettingsStore();
    // An ini file at `iniPath`, for tests.
    explicit PrefsSettingsStore(const QString& iniPath);

    QCoro::Task<std::optional<QString>> getString(QString key) override;
    QCoro::Task<> setString(QString key, QString value) override;
    QCoro::Task<std::optional<bool>> getBool(QString key) override;
    QCoro::Task<> setBool(QString key, bool value) override;

private:
    QVariant read(const QString& key);
    void write(const QString& key, const QVariant& value);

    QSettings m_settings;
};

}  // namespace corvane
