#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_args.h"
#include "app/frame/termination_signals.h"
#include "app/main_app.h"
#include "app/simulation_app.h"
#include "core/storage/prefs_settings_store.h"

namespace {

std::vector<std::string> argumentsOf(const QStringList& arguments) {
    std::vector<std::string> list;
    for (qsizetype i = 1; i < arguments.size(); ++i) list.push_back(arguments[i].toStdString());
    return list;
}

std::optional<QString> toQString(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return QString::fromStdString(*text);
}

bool asksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before the window toolkit starts, so it also works in a terminal without a display.
    if (asksForHelp(argc, argv)) {
        std::fputs("usage: corvane [--sim=<room|garage|elevator|self_driving>] [--lang=tr|en]\n"
                   "Without --sim the launcher opens; with it, that simulation's window.\n",
                   stdout);
        return 0;
    }

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QString::fromLatin1(corvane::PrefsSettingsStore::organizationName));
    QCoreApplication::setApplicationName(QString::fromLatin1(corvane::PrefsSettingsStore::applicationName));
    corvane::closeWindowsOnTerminationSignals();

    // Qt's own view of the command line is Unicode on every platform (argv is in the ANSI code
    // page on Windows).
    const corvane::AppArgs args = corvane::AppArgs::parse(argumentsOf(QCoreApplication::arguments()));
    if (args.simulationId())
        corvane::runSimulation(QString::fromStdString(*args.simulationId()), toQString(args.language()));
    else
        corvane::runMainApp(toQString(args.language()));
    return app.exec();
}
