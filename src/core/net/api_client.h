#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>
#include <nlohmann/json.hpp>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/config/form_encoding.h"
#include "core/net/server_reply.h"

class QNetworkAccessManager;
class QNetworkRequest;

namespace corvane {

// The one failure type of the service host's client: a transport failure, a time limit, an
// HTTP status outside 200..299, or a reply that is not a JSON object where one was expected.
class NetworkException : public std::exception {
public:
    explicit NetworkException(QString message);

    const QString& message() const { return m_message; }
    // "NetworkException: " followed by the message, the form in which callers record it.
    QString toString() const;
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

// Last known reachability of the service host, shown by the status bar. Starts at `unknown`
// and never returns to it; `changed` is emitted only when the value really changes.
class ConnectionStatus : public QObject {
    Q_OBJECT
public:
    enum class Value { unknown, ok, error };

    Value value() const { return m_value; }

Q_SIGNALS:
    void changed();

private:
    friend class ApiClient;
    void set(Value value);

    Value m_value = Value::unknown;
};

// Receives one body chunk, the count of body bytes received so far including it, and the
// total length the reply declared (absent when it declared none). Throwing cancels the
// download.
using ChunkCallback =
    std::function<void(const QByteArray& chunk, qint64 received, std::optional<qint64> total)>;

// The launcher's one client of its service host. All exchanges run on the thread that owns
// the client; several may be under way at once and each sets `status` when it ends.
class ApiClient {
public:
    // `timeLimit` bounds a whole exchange of postForm/getBytes, the wait for a download's
    // head, and each silence between two chunks of a download body.
    explicit ApiClient(std::chrono::milliseconds timeLimit = std::chrono::seconds(15));
    ~ApiClient();
    ApiClient(const ApiClient&) = delete;
    ApiClient& operator=(const ApiClient&) = delete;

    // The most a form, JSON or getBytes reply body may hold; a longer one fails with a
    // NetworkException as soon as it is seen. Downloads are streamed and have no limit.
    static constexpr qint64 wholeBodyLimit = 16 * 1024 * 1024;

    ConnectionStatus& status() { return m_status; }

    // POST of `fields` as an HTML form; the reply body decoded as UTF-8 (malformed bytes
    // become U+FFFD). A time limit fails with "zaman aşımı"; a body past wholeBodyLimit fails.
    QCoro::Task<QString> postForm(QUrl url, FormFields fields);
    // postForm whose reply must be a JSON object nested at most replyDepthLimit deep, else
    // "JSON bekleniyordu".
    QCoro::Task<nlohmann::ordered_json> postJson(QUrl url, FormFields fields);
    // GET of a whole body of at most wholeBodyLimit bytes.
    QCoro::Task<QByteArray> getBytes(QUrl url);
    // GET whose body is handed to `onChunk` piece by piece and never held whole.
    QCoro::Task<void> download(QUrl url, ChunkCallback onChunk);

    // Ends every exchange under way and releases the HTTP client; nothing may follow.
    void close();

private:
    QCoro::Task<QByteArray> fetchWhole(QUrl url, std::optional<QByteArray> formBody,
                                       QString timeLimitMessage);
    QNetworkRequest requestFor(const QUrl& url) const;
    QString timeLimitText() const;

    std::chrono::milliseconds m_timeLimit;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    ConnectionStatus m_status;
};

}  // namespace corvane
