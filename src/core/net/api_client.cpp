#include "core/net/api_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroNetworkReply>

#include <algorithm>
#include <coroutine>
#include <stdexcept>
#include <utility>
#include <vector>

namespace corvane {
namespace {

using Json = nlohmann::ordered_json;

// Bounds what Qt holds of a reply body that has not been taken yet: it stops reading the
// socket while this much is waiting.
constexpr qint64 downloadBufferSize = 256 * 1024;

bool isSuccessStatus(int code) {
    return code >= 200 && code <= 299;
}

QString httpStatusMessage(int code) {
    return QStringLiteral("HTTP %1").arg(code);
}

std::optional<int> httpStatus(const QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) return std::nullopt;
    return status.toInt();
}

// Owns a reply for one exchange: a reply still running when the exchange ends (a failing
// chunk callback, say) is aborted, and the object is deleted from the event loop, never from
// inside one of its own signals.
class OwnedReply {
public:
    explicit OwnedReply(QNetworkReply* reply) : m_reply(reply) {}
    ~OwnedReply() {
        if (!m_reply) return;  // deleted with its manager
        if (m_reply->isRunning()) m_reply->abort();
        m_reply->deleteLater();
    }
    OwnedReply(const OwnedReply&) = delete;
    OwnedReply& operator=(const OwnedReply&) = delete;

    QNetworkReply* get() const { return m_reply; }
    QNetworkReply* operator->() const { return m_reply; }

private:
    QPointer<QNetworkReply> m_reply;
};

// Aborts a reply when its time runs out and remembers that it did, so the abort is reported
// as the time limit rather than as a cancellation. The timer may fire while the exchange is
// resumed from inside its signal, so it is released with deleteLater.
class Deadline {
public:
    Deadline(QNetworkReply* reply, std::chrono::milliseconds limit) : m_timer(new QTimer) {
        m_timer->setSingleShot(true);
        m_timer->setInterval(limit);
        QObject::connect(m_timer, &QTimer::timeout, reply, [this, reply] {
            m_expired = true;
            reply->abort();
        });
        m_timer->start();
    }
    ~Deadline() {
        m_timer->stop();
        m_timer->disconnect();
        m_timer->deleteLater();
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    void restart() { m_timer->start(); }
    bool expired() const { return m_expired; }

private:
    QTimer* m_timer;
    bool m_expired = false;
};

// Suspends until the reply shows its head, has more body, or finishes (also by an abort).
// Like QCoro's own reply awaiter it resumes the coroutine from inside the signal, so an
// ApiClient that closes (or is destroyed) sees every download end before it goes.
class NextReplyEvent {
public:
    explicit NextReplyEvent(QNetworkReply* reply) : m_reply(reply) {}
    ~NextReplyEvent() { disconnectAll(); }
    // Moved only before it suspends (the coroutine machinery takes it by value).
    NextReplyEvent(NextReplyEvent&&) = default;

    bool await_ready() const { return m_reply->isFinished(); }

    void await_suspend(std::coroutine_handle<> awaiting) {
        const auto wake = [this, awaiting] {
            if (m_connections.empty()) return;  // already woken by another signal
            disconnectAll();
            awaiting.resume();
        };
        m_connections.push_back(QObject::connect(m_reply, &QNetworkReply::metaDataChanged, wake));
        m_connections.push_back(QObject::connect(m_reply, &QIODevice::readyRead, wake));
        m_connections.push_back(QObject::connect(m_reply, &QNetworkReply::finished, wake));
    }

    void await_resume() const noexcept {}

private:
    void disconnectAll() {
        for (const auto& connection : m_connections) QObject::disconnect(connection);
        m_connections.clear();
    }

    QNetworkReply* m_reply;
    std::vector<QMetaObject::Connection> m_connections;
};

QString formatSeconds(std::chrono::milliseconds duration) {
    return QString::number(static_cast<double>(duration.count()) / 1000.0, 'g', 6);
}

QString bodyLimitText(qint64 limit) {
    return QStringLiteral("yanıt gövdesi %1 MiB sınırını aşıyor").arg(limit / (1024 * 1024));
}

}  // namespace

NetworkException::NetworkException(QString message)
    : m_message(std::move(message)), m_what(toString().toStdString()) {}

QString NetworkException::toString() const {
    return QStringLiteral("NetworkException: ") + m_message;
}

void ConnectionStatus::set(Value value) {
    if (value == Value::unknown || value == m_value) return;
    m_value = value;
    Q_EMIT changed();
}

ApiClient::ApiClient(std::chrono::milliseconds timeLimit)
    : m_timeLimit(timeLimit), m_manager(std::make_unique<QNetworkAccessManager>()) {}

ApiClient::~ApiClient() {
    close();
}

void ApiClient::close() {
    if (!m_manager) return;
    // Every exchange under way ends with a failure now rather than waiting for ever on a
    // reply that the manager's destruction would take away.
    const auto replies = m_manager->findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies) {
        if (reply->isRunning()) reply->abort();
    }
    m_manager.reset();
}

QNetworkRequest ApiClient::requestFor(const QUrl& url) const {
    if (!m_manager) throw std::logic_error("ApiClient used after close()");
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        throw std::invalid_argument("not an http(s) URL: " + url.toString().toStdString());
    }
    return QNetworkRequest(url);
}

QString ApiClient::timeLimitText() const {
    return QStringLiteral("zaman sınırı aşıldı: %1 sn içinde yanıt gelmedi")
        .arg(formatSeconds(m_timeLimit));
}

QCoro::Task<QByteArray> ApiClient::fetchWhole(QUrl url, std::optional<QByteArray> form,
                                              QString timeLimitMessage) {
    QNetworkRequest request = requestFor(url);
    OwnedReply reply([&] {
        if (!form) return m_manager->get(request);
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
        return m_manager->post(request, *form);
    }());
    // The body is taken piece by piece so that one longer than the limit is refused as soon
    // as it shows itself (by its declared length or by what came), never held whole.
    reply->setReadBufferSize(downloadBufferSize);
    Deadline deadline(reply.get(), m_timeLimit);
    QByteArray body;
    bool tooLarge = false;
    for (;;) {
        body += reply->readAll();
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        if (body.size() > wholeBodyLimit || (declared.isValid() && declared.toLongLong() > wholeBodyLimit)) {
            tooLarge = true;
            break;
        }
        if (reply->isFinished()) break;
        co_await NextReplyEvent(reply.get());
    }

    if (deadline.expired()) {
        m_status.set(ConnectionStatus::Value::error);
        throw NetworkException(timeLimitMessage);
    }
    const std::optional<int> status = httpStatus(*reply.get());
    if (status && !isSuccessStatus(*status)) {
        m_status.set(ConnectionStatus::Value::error);
        throw NetworkException(httpStatusMessage(*status));
    }
    if (tooLarge) {
        m_status.set(ConnectionStatus::Value::error);
        throw NetworkException(bodyLimitText(wholeBodyLimit));  // the reply is aborted on the way out
    }
    // No status: the connection itself failed. An error after a good status: a reset cut the
    // body short, which is a failure too.
    if (reply->error() != QNetworkReply::NoError || !status) {
        m_status.set(ConnectionStatus::Value::error);
        throw NetworkException(reply->errorString());
    }
    m_status.set(ConnectionStatus::Value::ok);
    co_return body;
}

QCoro::Task<QString> ApiClient::postForm(QUrl url, FormFields fields) {
    const QByteArray body =
        co_await fetchWhole(std::move(url), formBody(fields), QStringLiteral("zaman aşımı"));
    co_return QString::fromUtf8(body);
}

QCoro::Task<Json> ApiClient::postJson(QUrl url, FormFields fields) {
    const QString text = co_await postForm(std::move(url), std::move(fields));
    std::optional<Json> reply = parseReplyObject(text.toStdString());
    if (!reply) throw NetworkException(QStringLiteral("JSON bekleniyordu"));
    co_return std::move(*reply);
}

QCoro::Task<QByteArray> ApiClient::getBytes(QUrl url) {
    // Unlike the form exchanges, every failure here reaches the caller as a NetworkException:
    // a library file with an unusable address must fail alone, not stop the whole download.
    try {
        co_return co_await fetchWhole(std::move(url), std::nullopt, timeLimitText());
    } catch (const NetworkException&) {
        throw;
    } catch (const std::exception& failure) {
        m_status.set(ConnectionStatus::Value::error);
        throw NetworkException(QString::fromUtf8(failure.what()));
    }
}

QCoro::Task<void> ApiClient::download(QUrl url, ChunkCallback onChunk) {
    try {
        const QNetworkRequest request = requestFor(url);
        OwnedReply reply(m_manager->get(request));
        reply->setReadBufferSize(downloadBufferSize);
        Deadline deadline(reply.get(), m_timeLimit);
        // A failing callback leaves with the reply still running: OwnedReply aborts it on the
        // way out, before the failure is reported. The time limit shows itself as a reply that
        // the deadline aborted (and so closed), and is reported before anything else is read.
        const auto waitForReply = [&]() -> QCoro::Task<void> {
            co_await NextReplyEvent(reply.get());
            if (deadline.expired()) throw NetworkException(timeLimitText());
        };

        while (!httpStatus(*reply.get()) && !reply->isFinished()) co_await waitForReply();
        const std::optional<int> status = httpStatus(*reply.get());
        if (!status) throw NetworkException(reply->errorString());
        if (!isSuccessStatus(*status)) throw NetworkException(httpStatusMessage(*status));

        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        const std::optional<qint64> total =
            declared.isValid() ? std::optional<qint64>(declared.toLongLong()) : std::nullopt;
        qint64 received = 0;
        deadline.restart();
        for (;;) {
            const QByteArray chunk = reply->readAll();
            if (!chunk.isEmpty()) {
                received += chunk.size();
                onChunk(chunk, received, total);
                deadline.restart();
            } else if (reply->isFinished()) {
                break;
            } else {
                co_await waitForReply();
            }
        }
        if (reply->error() != QNetworkReply::NoError) throw NetworkException(reply->errorString());
    } catch (const NetworkException&) {
        m_status.set(ConnectionStatus::Value::error);
        throw;
    } catch (const std::exception& failure) {
        m_status.set(ConnectionStatus::Value::error);
        throw NetworkException(QString::fromUtf8(failure.what()));
    }
    m_status.set(ConnectionStatus::Value::ok);
}

}  // namespace corvane
