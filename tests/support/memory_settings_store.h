/*
 * Keeps settings in a QHash of QVariants and counts every set call in writes, even one that stores
 * an unchanged value.
 */
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include "core/storage/settings_store.h"

namespace corvane::testing {

// A settings store in memory that counts its writes, so tests see how often a window saved.
class MemorySettingsStore final : public SettingsStore {
public:
    QCoro::Task<std::optional<QString>> getString(QString key) override {
        // A missing key yields an invalid QVariant, so it reads as nullopt, and so does a key
        // holding the other type: a bool saved under a key is not found by getString.
        const QVariant value = values.value(key);
        if (value.typeId() != QMetaType::QString) co_return std::nullopt;
        co_return value.toString();
    }
    QCoro::Task<> setString(QString key, QString value) override {
        ++writes;
        values.insert(key, value);
        co_return;
    }
    QCoro::Task<std::optional<bool>> getBool(QString key) override {
        const QVariant value = values.value(key);
        if (value.typeId() != QMetaType::Bool) co_return std::nullopt;
        co_return value.toBool();
    }
    QCoro::Task<> setBool(QString key, bool value) override {
        ++writes;
        values.insert(key, value);
        co_return;
    }

    QHash<QString, QVariant> values;
    int writes = 0;
};

}  // namespace corvane::testing
