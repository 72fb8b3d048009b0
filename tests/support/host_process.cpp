/*
 * Runs a corvane-host child for a test and talks to it. The constructor starts it on port 0 and
 * reads the address it announces, and the destructor stops it. setFaults and httpGet both go
 * through one coroutine that sends a single request and collects the reply. rawGet and runOpenssl
 * skip Qt's HTTP classes: one writes request bytes straight to a socket, the other runs the
 * openssl tool.
 */
#include "support/host_process.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTcpSocket>

#include <QCoro/QCoroNetworkReply>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace corvane::testing {
namespace {

// The reply is owned by the unique_ptr and freed when the coroutine ends. Manual redirects keep a
// 3xx status and its Location header in the result. A reply with no HTTP status at all gives
// status 0.
QCoro::Task<HttpResponse> send(QUrl url, std::optional<QByteArray> jsonBody) {
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply;
    if (jsonBody) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        reply.reset(manager.post(request, *jsonBody));
    } else {
        reply.reset(manager.get(request));
    }
    co_await reply.get();
    HttpResponse response;
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.contentType = reply->rawHeader("Content-Type");
    response.location = reply->rawHeader("Location");
    response.body = reply->readAll();
    co_return response;
}

}  // namespace

HostProcess::HostProcess(const QStringList& extraArguments) : m_process(std::make_unique<QProcess>()) {
    // Port 0 lets the host pick a free port, so the address must be read back from its output.
    QStringList arguments{"--port", "0", "--content", CORVANE_HOST_CONTENT, "--key", CORVANE_TEST_PRIVATE_KEY,
                          "--test-api"};
    arguments << extraArguments;
    // The request log goes to the test's output, where it helps when a test fails.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(QStringLiteral(CORVANE_HOST_EXECUTABLE), arguments);
    if (!m_process->waitForStarted(10000)) throw std::runtime_error("corvane-host did not start");
    // The first stdout line must be "listening on" followed by one token with no spaces, which
    // becomes the base URL. Each wait throws after ten seconds.
    static const QRegularExpression listening(QStringLiteral("^listening on (\\S+)$"));
    while (!m_process->canReadLine()) {
        if (!m_process->waitForReadyRead(10000)) throw std::runtime_error("corvane-host did not start listening");
    }
    const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
    const auto match = listening.match(line);
    if (!match.hasMatch()) throw std::runtime_error("unexpected first line: " + line.toStdString());
    m_baseUrl = QUrl(match.captured(1));
}

HostProcess::~HostProcess() {
    m_process->terminate();
    // A worker still pacing a slow reply finishes its current chunk first; on a loaded
    // machine that can take a while, and only a host that never stops is a failure.
    if (!m_process->waitForFinished(30000)) {
        ADD_FAILURE() << "corvane-host did not stop on SIGTERM";
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

void HostProcess::setFaults(const QByteArray& json) {
    // An empty plan goes out as the JSON object {}. Any status but 200 throws with the host's
    // reply text.
    const HttpResponse response = runTask(send(url(QStringLiteral("_test/faults")), json.isEmpty() ? QByteArrayLiteral("{}") : json));
    if (response.status != 200) {
        throw std::runtime_error("the host refused the faults: " + response.body.toStdString());
    }
}

HttpResponse httpGet(const QUrl& url) {
    return runTask(send(url, std::nullopt));
}

std::pair<int, QByteArray> rawGet(quint16 port, const QByteArray& target) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000)) return {0, {}};
    socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray reply;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000)) reply += socket.readAll();
    reply += socket.readAll();
    static const QRegularExpression statusLine(QStringLiteral("^HTTP/1\\.[01] (\\d{3})"));
    // The status is parsed from the first 64 bytes, so "HTTP/1.1 404 Not Found" gives 404. The
    // body is everything after the first blank line, exactly as sent.
    const auto match = statusLine.match(QString::fromLatin1(reply.left(64)));
    const qsizetype bodyStart = reply.indexOf("\r\n\r\n");
    return {match.hasMatch() ? match.captured(1).toInt() : 0, bodyStart < 0 ? QByteArray() : reply.mid(bodyStart + 4)};
}

std::pair<int, QByteArray> runOpenssl(const QStringList& arguments) {
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral(CORVANE_OPENSSL_EXECUTABLE), arguments);
    if (!openssl.waitForFinished(60000)) return {-1, "openssl did not finish"};
    return {openssl.exitCode(), openssl.readAll()};
}

}  // namespace corvane::testing
