#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <stdexcept>

namespace corvane {

// The system refused to start the installer; what() is its reason.
class InstallerStartFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Starts the downloaded installer as a process of its own with the single argument "/S"
// (install silently), never through a shell, and completes once it runs; it is not waited
// for and outlives the launcher. On Linux the file is made executable for its owner first,
// since a download never is. Fails with InstallerStartFailure.
QCoro::Task<> launchInstaller(QString file);

}  // namespace corvane
