#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace corvane {

// The program's per-user preferences: texts and booleans under dotted keys (SettingsKeys).
// Every operation completes once the platform store has answered; a getter gives nothing
// when the key is absent or holds another kind of value, and callers apply their defaults.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual QCoro::Task<std::optional<QString>> getString(QString key) = 0;
    virtual QCoro::Task<> setString(QString key, QString value) = 0;
    virtual QCoro::Task<std::optional<bool>> getBool(QString key) = 0;
    virtual QCoro::Task<> setBool(QString key, bool value) = 0;
};

}  // namespace corvane
