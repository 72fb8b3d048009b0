#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <utility>

#include "core/config/endpoints.h"
#include "core/net/api_client.h"
#include "support/run_task.h"

namespace corvane::testing {

// A corvane-host child process on a free loopback port, with the development signing key
// and the test API, stopped when this object goes away.
class HostProcess {
public:
    explicit HostProcess(const QStringList& extraArguments = {});
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    const QUrl& baseUrl() const { return m_baseUrl; }
    QUrl url(const QString& path) const { return QUrl(m_baseUrl.toString() + path); }
    Endpoints endpoints() const { return Endpoints(m_baseUrl); }
    qint64 pid() const { return m_process->processId(); }

    // Replaces the host's fault plan (JSON as the test API takes it); empty clears it.
    void setFaults(const QByteArray& json);

private:
    std::unique_ptr<QProcess> m_process;
    QUrl m_baseUrl;
};

// What a plain GET saw, without following redirects.
struct HttpResponse {
    int status = 0;
    QByteArray contentType;
    QByteArray location;
    QByteArray body;
};
HttpResponse httpGet(const QUrl& url);

// Sends `target` byte for byte, as a URL class would never let it through ("/../x"), and
// returns the status code of the reply (0 when none came) and its body.
std::pair<int, QByteArray> rawGet(quint16 port, const QByteArray& target);

// Runs an openssl command; its exit code and the combined output.
std::pair<int, QByteArray> runOpenssl(const QStringList& arguments);

// The message of the NetworkException a client's task ends with.
template <typename T>
QString networkFailureOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const NetworkException& failure) {
        return failure.message();
    }
    return QStringLiteral("(no NetworkException)");
}

}  // namespace corvane::testing
