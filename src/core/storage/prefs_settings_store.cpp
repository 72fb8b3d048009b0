#include "core/storage/prefs_settings_store.h"

namespace corvane {

PrefsSettingsStore::PrefsSettingsStore()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(organizationName),
                 QString::fromLatin1(applicationName)) {}

PrefsSettingsStore::PrefsSettingsStore(const QString& iniPath) : m_settings(iniPath, QSettings::IniFormat) {}

QVariant PrefsSettingsStore::read(const QString& key) {
    // Another process (the launcher, another simulation) may have written since we last
    // looked; sync() reloads a store that changed on disk.
    m_settings.sync();
    return m_settings.value(key);
}

void PrefsSettingsStore::write(const QString& key, const QVariant& value) {
    m_settings.setValue(key, value);
    m_settings.sync();
}

QCoro::Task<std::optional<QString>> PrefsSettingsStore::getString(QString key) {
    const QVariant value = read(key);
    // An ini file keeps every value as text; a boolean written by setBool reads back as the
    // text "true" or "false", which no caller stores under a text key.
    if (value.typeId() != QMetaType::QString) co_return std::nullopt;
    co_return value.toString();
}

QCoro::Task<> PrefsSettingsStore::setString(QString key, QString value) {
    write(key, value);
    co_return;
}

QCoro::Task<std::optional<bool>> PrefsSettingsStore::getBool(QString key) {
    const QVariant value = read(key);
    if (value.typeId() == QMetaType::Bool) co_return value.toBool();
    // Text-only backends (the ini file) give the boolean back as its text form.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text == QLatin1String("true")) co_return true;
        if (text == QLatin1String("false")) co_return false;
    }
    co_return std::nullopt;
}

QCoro::Task<> PrefsSettingsStore::setBool(QString key, bool value) {
    write(key, value);
    co_return;
}

}  // namespace corvane
