#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

#include "core/storage/settings_store.h"

namespace corvane {

// The language of a start-up: the command line's, else the stored "language", else "tr".
// A stored value other than "tr" or "en" (only a hand-edited store holds one) counts as absent.
QCoro::Task<QString> resolveLanguage(std::optional<QString> fromCommandLine, SettingsStore& settings);

}  // namespace corvane
