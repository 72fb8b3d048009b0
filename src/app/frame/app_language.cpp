/*
 * Resolves the start-up language: a supported command-line code wins, then a supported stored
 * setting, else "tr".
 */
#include "app/frame/app_language.h"

#include "core/storage/settings_keys.h"

namespace corvane {
namespace {

bool isSupported(const QString& code) { return code == QLatin1String("tr") || code == QLatin1String("en"); }

}  // namespace

QCoro::Task<QString> resolveLanguage(std::optional<QString> fromCommandLine, SettingsStore& settings) {
    if (fromCommandLine && isSupported(*fromCommandLine)) co_return *fromCommandLine;
    // The store is awaited only when the command line gave no supported code.
    const std::optional<QString> stored = co_await settings.getString(SettingsKeys::language());
    if (stored && isSupported(*stored)) co_return *stored;
    co_return QStringLiteral("tr");
}

}  // namespace corvane
