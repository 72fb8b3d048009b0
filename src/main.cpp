#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_args.h"
#include "app/simulation_app.h"
#include "app/termination_signals.h"
#include "core/storage/prefs_settings_store.h"

namespace {

std::vector<std::string> argumentsOf(const QStringList& arguments) {
    std::vector<std::string> list;
    for (qsizetype i = 1; i < arguments.size(); ++i) list.push_back(arguments[i].toStdString());
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    // The launcher does not exist yet: without a simulation there is nothing to show. The
    // decision is made before the window toolkit starts, so the usage line also reaches a
    // terminal without a display.
    const corvane::AppArgs rawArgs = corvane::AppArgs::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!rawArgs.simulationId()) {
        std::fputs("usage: corvane --sim=<room|garage|elevator|self_driving> [--lang=tr|en]\n", stderr);
        return 2;
    }

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QString::fromLatin1(corvane::PrefsSettingsStore::organizationName));
    QCoreApplication::setApplicationName(QString::fromLatin1(corvane::PrefsSettingsStore::applicationName));
    corvane::closeWindowsOnTerminationSignals();

    // Qt's own view of the command line is Unicode on every platform (argv is in the ANSI code
    // page on Windows), so the id is taken from it.
    const corvane::AppArgs args = corvane::AppArgs::parse(argumentsOf(QCoreApplication::arguments()));
    const auto toQString = [](const std::optional<std::string>& text) -> std::optional<QString> {
        if (!text) return std::nullopt;
        return QString::fromStdString(*text);
    };
    corvane::runSimulation(QString::fromStdString(args.simulationId().value_or(*rawArgs.simulationId())),
                           toQString(args.language()));
    return app.exec();
}
