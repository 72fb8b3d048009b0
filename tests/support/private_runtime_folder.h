#pragma once

#include <QByteArray>
#include <QTemporaryDir>

namespace corvane::testing {

// A runtime folder (XDG_RUNTIME_DIR) of the test's own for as long as this lives: the guards'
// lock files go there, apart from any simulation window running on the machine. The previous
// folder comes back at the end.
class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder() : m_previous(qgetenv("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", m_folder.path().toLocal8Bit());
    }
    ~PrivateRuntimeFolder() { qputenv("XDG_RUNTIME_DIR", m_previous); }
    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

private:
    QTemporaryDir m_folder;
    QByteArray m_previous;
};

}  // namespace corvane::testing
