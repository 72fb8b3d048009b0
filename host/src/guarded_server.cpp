#include "guarded_server.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "request_log.h"

namespace corvane::host {
namespace {

using Clock = std::chrono::steady_clock;

// Set by answeredBeforeBody() on the worker thread that serves the request, read and cleared
// by that thread's connection loop once the request is answered.
thread_local bool bodyLeftUnread = false;

// How often a connection waiting for its next request looks whether the host is stopping.
constexpr auto stopCheckInterval = std::chrono::milliseconds(250);
// After a refused request the client may still be sending its body; reading (and dropping) it
// for a moment before closing lets the refusal reach the client instead of a reset, which
// would take the unread refusal with it.
constexpr auto lingerTime = std::chrono::milliseconds(1000);
constexpr std::size_t lingerBytes = 1024 * 1024;
// A connection turned away at once has sent a head at most; it gets a far shorter moment, so
// that many of them cannot keep the workers lingering.
constexpr auto refusedLingerTime = std::chrono::milliseconds(100);

// Waits until `sock` is ready for `events` (or failed, or was closed) or `until` passes.
bool waitFor(int sock, short events, Clock::time_point until) {
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return false;
        pollfd entry{sock, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left, 60'000)));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

std::pair<std::string, int> numericAddress(const sockaddr_storage& address, socklen_t length) {
    char host[NI_MAXHOST] = "";
    char port[NI_MAXSERV] = "";
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, port, sizeof port,
                      NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
        return {"", -1};
    }
    return {host, std::atoi(port)};
}

std::pair<std::string, int> peerOf(int sock) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {"", -1};
    return numericAddress(address, length);
}

std::pair<std::string, int> localOf(int sock) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {"", -1};
    return numericAddress(address, length);
}

// The open connections of every client address.
class AddressCounts {
public:
    bool tryAdd(const std::string& address, int limit) {
        std::lock_guard lock(m_mutex);
        int& count = m_counts[address];
        if (limit > 0 && count >= limit) {
            if (count == 0) m_counts.erase(address);
            return false;
        }
        ++count;
        return true;
    }

    void remove(const std::string& address) {
        std::lock_guard lock(m_mutex);
        const auto it = m_counts.find(address);
        if (it != m_counts.end() && --it->second <= 0) m_counts.erase(it);
    }

private:
    std::mutex m_mutex;
    std::map<std::string, int> m_counts;
};

// Bytes in and out of one connection, plain or TLS, on a non-blocking socket: every wait is
// bounded by the time given.
class Transport {
public:
    explicit Transport(int sock) : m_sock(sock) {}
    virtual ~Transport() = default;
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    virtual bool handshake(Clock::time_point) { return true; }
    // Bytes read (0: the peer closed), or -1 on a failure or when `until` passed.
    virtual ssize_t receive(char* out, std::size_t size, Clock::time_point until) = 0;
    virtual ssize_t send(const char* data, std::size_t size, Clock::time_point until) = 0;
    // Bytes already decrypted and waiting, which the socket no longer shows.
    virtual bool hasPending() const { return false; }
    // Ends the connection politely; reads (and drops) what the client still sends for
    // `linger`, at most lingerBytes.
    virtual void finish(Clock::duration linger) = 0;

    int socket() const { return m_sock; }

protected:
    int m_sock;
};

class PlainTransport final : public Transport {
public:
    using Transport::Transport;

    ssize_t receive(char* out, std::size_t size, Clock::time_point until) override {
        for (;;) {
            const ssize_t n = ::recv(m_sock, out, size, 0);
            if (n >= 0) return n;
            if (errno == EINTR) continue;
            if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(m_sock, POLLIN, until)) return -1;
        }
    }

    ssize_t send(const char* data, std::size_t size, Clock::time_point until) override {
        for (;;) {
            const ssize_t n = ::send(m_sock, data, size, MSG_NOSIGNAL);
            if (n >= 0) return n;
            if (errno == EINTR) continue;
            if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(m_sock, POLLOUT, until)) return -1;
        }
    }

    void finish(Clock::duration linger) override {
        ::shutdown(m_sock, SHUT_WR);
        const Clock::time_point until = Clock::now() + linger;
        std::array<char, 16 * 1024> sink{};
        std::size_t drained = 0;
        while (linger > Clock::duration::zero() && drained < lingerBytes) {
            const ssize_t n = receive(sink.data(), sink.size(), until);
            if (n <= 0) break;
            drained += static_cast<std::size_t>(n);
        }
    }
};

class TlsTransport final : public Transport {
public:
    TlsTransport(int sock, SSL_CTX* context) : Transport(sock), m_ssl(SSL_new(context)) {
        if (m_ssl) SSL_set_fd(m_ssl, sock);
    }
    ~TlsTransport() override {
        if (m_ssl) SSL_free(m_ssl);
    }

    bool handshake(Clock::time_point until) override {
        return m_ssl && retry([this] { return SSL_accept(m_ssl); }, until) > 0;
    }

    ssize_t receive(char* out, std::size_t size, Clock::time_point until) override {
        const int n = retry([&] { return SSL_read(m_ssl, out, static_cast<int>(std::min<std::size_t>(size, 1 << 30))); },
                            until);
        if (n > 0) return n;
        return SSL_get_error(m_ssl, n) == SSL_ERROR_ZERO_RETURN ? 0 : -1;
    }

    ssize_t send(const char* data, std::size_t size, Clock::time_point until) override {
        const int n = retry([&] { return SSL_write(m_ssl, data, static_cast<int>(std::min<std::size_t>(size, 1 << 30))); },
                            until);
        return n > 0 ? n : -1;
    }

    bool hasPending() const override { return SSL_pending(m_ssl) > 0; }

    void finish(Clock::duration) override {
        if (m_handshaken) SSL_shutdown(m_ssl);  // one close_notify, not waiting for the reply
        ERR_clear_error();
    }

private:
    // Runs a TLS call until it gets somewhere, waiting on the socket as it asks, until `until`.
    template <typename Call>
    int retry(Call call, Clock::time_point until) {
        for (;;) {
            ERR_clear_error();
            const int result = call();
            if (result > 0) {
                m_handshaken = true;
                return result;
            }
            const int error = SSL_get_error(m_ssl, result);
            if (error == SSL_ERROR_WANT_READ) {
                if (!waitFor(m_sock, POLLIN, until)) return -1;
            } else if (error == SSL_ERROR_WANT_WRITE) {
                if (!waitFor(m_sock, POLLOUT, until)) return -1;
            } else {
                return result;
            }
        }
    }

    SSL* m_ssl;
    bool m_handshaken = false;
};

// The HTTP library's view of a connection, with a deadline on every read: the library reads
// a request's head and body through this, and a read past the deadline fails as if the
// connection had dropped.
class GuardedStream final : public httplib::Stream {
public:
    GuardedStream(Transport& transport, Clock::duration writeTimeout)
        : m_transport(transport), m_writeTimeout(writeTimeout) {}

    void setReadDeadline(Clock::time_point until) { m_readDeadline = until; }
    bool deadlinePassed() const { return m_deadlinePassed; }

    // Waits for the first byte of the next request: false at the read deadline, when the
    // client closed, or when the host is stopping.
    bool waitForRequest(const std::function<bool()>& stopping) {
        for (;;) {
            if (m_bufferStart < m_bufferEnd || m_transport.hasPending()) return true;
            const Clock::time_point now = Clock::now();
            if (now >= m_readDeadline || stopping()) return false;
            if (waitFor(m_transport.socket(), POLLIN, std::min(m_readDeadline, now + stopCheckInterval))) return true;
        }
    }

    bool is_readable() const override {
        return m_bufferStart < m_bufferEnd || m_transport.hasPending() ||
               waitFor(m_transport.socket(), POLLIN, m_readDeadline);
    }

    bool is_writable() const override {
        return waitFor(m_transport.socket(), POLLOUT, Clock::now() + m_writeTimeout);
    }

    ssize_t read(char* out, std::size_t size) override {
        if (m_bufferStart == m_bufferEnd) {
            if (Clock::now() >= m_readDeadline) return fail();
            const ssize_t n = m_transport.receive(m_buffer.data(), m_buffer.size(), m_readDeadline);
            if (n < 0) return Clock::now() >= m_readDeadline ? fail() : -1;
            if (n == 0) return 0;
            m_bufferStart = 0;
            m_bufferEnd = static_cast<std::size_t>(n);
        }
        const std::size_t count = std::min(size, m_bufferEnd - m_bufferStart);
        std::copy_n(m_buffer.data() + m_bufferStart, count, out);
        m_bufferStart += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* data, std::size_t size) override {
        return m_transport.send(data, size, Clock::now() + m_writeTimeout);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        std::tie(ip, port) = peerOf(m_transport.socket());
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        std::tie(ip, port) = localOf(m_transport.socket());
    }
    socket_t socket() const override { return m_transport.socket(); }

private:
    ssize_t fail() {
        m_deadlinePassed = true;
        return -1;
    }

    Transport& m_transport;
    Clock::duration m_writeTimeout;
    Clock::time_point m_readDeadline = Clock::now();
    bool m_deadlinePassed = false;
    std::array<char, 16 * 1024> m_buffer{};
    std::size_t m_bufferStart = 0;
    std::size_t m_bufferEnd = 0;
};

using ProcessRequest =
    std::function<bool(httplib::Stream&, bool closeConnection, bool& connectionClosed,
                       const std::function<void(httplib::Request&)>& setupRequest)>;

// What every guarded server does with a connection, whatever its transport.
class ConnectionGuard {
public:
    ConnectionGuard(ConnectionLimits limits, RequestRules rules) : m_limits(limits), m_rules(std::move(rules)) {}

    void serve(int sock, bool tls, const std::function<std::unique_ptr<Transport>()>& makeTransport,
               std::size_t requestsPerConnection, Clock::duration writeTimeout, const ProcessRequest& process,
               const std::function<bool()>& stopping) {
        const int flags = ::fcntl(sock, F_GETFL, 0);
        ::fcntl(sock, F_SETFL, flags | O_NONBLOCK);
        const std::string address = peerOf(sock).first;
        if (!m_counts.tryAdd(address, m_limits.perAddress)) {
            refuseConnection(sock, tls, address);
            ::close(sock);
            return;
        }
        {
            const std::unique_ptr<Transport> transport = makeTransport();
            bool drain = false;
            if (transport->handshake(Clock::now() + m_limits.head)) {
                drain = serveRequests(*transport, requestsPerConnection, writeTimeout, process, stopping);
            }
            transport->finish(drain ? lingerTime : Clock::duration::zero());
        }
        ::close(sock);
        m_counts.remove(address);
    }

private:
    // Answers requests until the client or the host ends the connection; whether the client
    // may still be sending a body that was never read.
    bool serveRequests(Transport& transport, std::size_t requestsPerConnection, Clock::duration writeTimeout,
                       const ProcessRequest& process, const std::function<bool()>& stopping) {
        GuardedStream stream(transport, writeTimeout);
        for (std::size_t served = 0; served < requestsPerConnection; ++served) {
            stream.setReadDeadline(Clock::now() + m_limits.head);
            if (!stream.waitForRequest(stopping)) return false;
            const bool lastOne = served + 1 == requestsPerConnection || stopping();
            bool connectionClosed = false;
            bool headRead = false;
            bool refused = false;
            const bool answered = process(stream, lastOne, connectionClosed, [&](httplib::Request& request) {
                headRead = true;
                refused = m_rules.refusalFor(request).has_value();
                stream.setReadDeadline(Clock::now() + m_limits.body);
            });
            // A head the library could not read, a refusal, an answer given before the body and
            // a deadline all leave bytes of this request unread, which must never be taken for
            // the next one.
            const bool unreadBody = std::exchange(bodyLeftUnread, false);
            if (!headRead || refused || unreadBody || stream.deadlinePassed()) return true;
            if (!answered || connectionClosed || lastOne) return false;
        }
        return false;
    }

    void refuseConnection(int sock, bool tls, const std::string& address) {
        logRefusedConnection(address, 503, "too many connections from this address");
        if (tls) return;  // no HTTP without a handshake; the client sees the connection close
        PlainTransport transport(sock);
        static constexpr char reply[] =
            "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nRetry-After: 5\r\n"
            "Content-Type: text/plain; charset=utf-8\r\nContent-Length: 26\r\n\r\n"
            "Too many connections.\r\n\r\n";
        transport.send(reply, sizeof reply - 1, Clock::now() + std::chrono::seconds(1));
        transport.finish(refusedLingerTime);
    }

    ConnectionLimits m_limits;
    RequestRules m_rules;
    AddressCounts m_counts;
};

// The HTTP library listens with a queue of 5 connections not yet accepted; a class of
// launchers starting at once overflows it, and every connection past it waits a second for
// its handshake to be tried again.
constexpr int listenQueueLength = 128;

class ListenQueue {
public:
    virtual ~ListenQueue() = default;
    virtual void widen() = 0;
};

// An HTTP library server (plain or TLS) whose connections the guard serves.
template <typename Base>
class GuardedServer final : public Base, public ListenQueue {
public:
    template <typename... Args>
    explicit GuardedServer(std::shared_ptr<ConnectionGuard> guard, Args&&... args)
        : Base(std::forward<Args>(args)...), m_guard(std::move(guard)) {}

private:
    bool process_and_close_socket(socket_t sock) override {
        constexpr bool tls = std::is_base_of_v<httplib::SSLServer, Base>;
        const auto makeTransport = [this, sock]() -> std::unique_ptr<Transport> {
            if constexpr (tls) {
                return std::make_unique<TlsTransport>(sock, this->ssl_context());
            } else {
                return std::make_unique<PlainTransport>(sock);
            }
        };
        const auto process = [this](httplib::Stream& stream, bool closeConnection, bool& connectionClosed,
                                    const std::function<void(httplib::Request&)>& setupRequest) {
            return this->process_request(stream, closeConnection, connectionClosed, setupRequest);
        };
        const auto writeTimeout = std::chrono::seconds(this->write_timeout_sec_) +
                                  std::chrono::microseconds(this->write_timeout_usec_);
        m_guard->serve(sock, tls, makeTransport, this->keep_alive_max_count_, writeTimeout, process,
                       [this] { return this->svr_sock_ == INVALID_SOCKET; });
        return true;
    }

    // Listening again on a listening socket changes the length of its queue.
    void widen() override { ::listen(this->svr_sock_, listenQueueLength); }

    std::shared_ptr<ConnectionGuard> m_guard;
};

}  // namespace

std::unique_ptr<httplib::Server> makeGuardedServer(const ConnectionLimits& limits, const RequestRules& rules,
                                                   const std::optional<TlsFiles>& tls) {
    auto guard = std::make_shared<ConnectionGuard>(limits, rules);
    if (!tls) return std::make_unique<GuardedServer<httplib::Server>>(std::move(guard));
    auto server = std::make_unique<GuardedServer<httplib::SSLServer>>(std::move(guard), tls->certificate.c_str(),
                                                                      tls->key.c_str());
    if (!server->is_valid()) throw std::runtime_error("the TLS certificate or key cannot be used");
    return server;
}

int bindGuardedServer(httplib::Server& server, const std::string& address, int port) {
    const int bound = port == 0 ? server.bind_to_any_port(address) : (server.bind_to_port(address, port) ? port : -1);
    if (bound > 0) {
        if (auto* queue = dynamic_cast<ListenQueue*>(&server)) queue->widen();
    }
    return bound;
}

void answeredBeforeBody() { bodyLeftUnread = true; }

}  // namespace corvane::host
