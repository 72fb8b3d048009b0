// corvane-prepare-pictures <asset-root> <prepared-root>
//
// Writes the prepared form of every simulation's pictures (see
// simulations/kit/scene/prepared_pictures.h): each read from <asset-root>/assets/images/...,
// written to <prepared-root>/prepared/assets/images/.... The build runs it for the folder
// beside the program, so a simulation window starts without decoding whole canvases.

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>
#include <QtConcurrent/QtConcurrentMap>
#include <cstdio>
#include <exception>
#include <vector>

#include "simulations/kit/scene/prepared_pictures.h"
#include "simulations/registry.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: corvane-prepare-pictures <asset-root> <prepared-root>\n");
        return 2;
    }
    const QString assetRoot = QFileInfo(args[0]).absoluteFilePath();
    const QString preparedRoot = QFileInfo(args[1]).absoluteFilePath();

    // One simulation a worker: decoding dominates and the simulations share nothing.
    QMutex errorsLock;
    QStringList errors;
    const std::vector<corvane::ModuleDescriptor>& simulations = corvane::simulationRegistry();
    QtConcurrent::blockingMap(simulations.begin(), simulations.end(), [&](const corvane::ModuleDescriptor& simulation) {
        try {
            corvane::preparePictures(simulation, assetRoot, preparedRoot);
        } catch (const std::exception& failure) {
            const QMutexLocker locker(&errorsLock);
            errors << QString::fromStdString(simulation.id) + QStringLiteral(": ") + QString::fromUtf8(failure.what());
        }
    });
    for (const QString& error : errors) std::fprintf(stderr, "corvane-prepare-pictures: %s\n", qPrintable(error));
    return errors.isEmpty() ? 0 : 1;
}
