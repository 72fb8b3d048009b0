// corvane-host on a school network: requests whose bodies could grow without bound are
// refused from their head, slow and many clients cannot take every worker, failures and log
// lines give nothing away, and the signing key is handled as the secret it is. Every request
// here goes over loopback to a real corvane-host child.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/net/api_client.h"
#include "core/net/library_service.h"
#include "support/host_process.h"

namespace corvane {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::HostProcess;
using testing::runTask;

// A kilobyte figure ("VmHWM:   9120 kB") of a process's /proc status.
qint64 statusKilobytes(qint64 pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field + ":")) return std::stoll(line.substr(field.size() + 1));
    }
    return -1;
}

// The growth of a process's peak resident memory while `work` runs, in kilobytes: the peak is
// reset to the current size first (Linux's clear_refs), so earlier work does not hide it.
template <typename Work>
qint64 peakGrowthKilobytes(qint64 pid, Work work) {
    std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5";
    const qint64 before = statusKilobytes(pid, "VmRSS");
    work();
    return statusKilobytes(pid, "VmHWM") - before;
}

// A plain TCP connection from a chosen loopback address, for requests no HTTP client sends.
class RawConnection {
public:
    RawConnection(quint16 port, const char* fromAddress = "127.0.0.1") : m_socket(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, fromAddress, &local.sin_addr);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(port);
        ::inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
        // A host whose listen queue is full lets a handshake wait for the next try, a second
        // or three later; sends are bounded more tightly.
        const timeval tenSeconds{10, 0};
        ::setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, &tenSeconds, sizeof tenSeconds);
        m_connected = ::connect(m_socket, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0;
        const timeval twoSeconds{2, 0};
        ::setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, &twoSeconds, sizeof twoSeconds);
    }
    ~RawConnection() { ::close(m_socket); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return m_connected; }
    bool send(const std::string& bytes) { return ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) > 0; }
    void endSending() { ::shutdown(m_socket, SHUT_WR); }
    bool hasReply(int waitMs = 0) {
        pollfd entry{m_socket, POLLIN, 0};
        return ::poll(&entry, 1, waitMs) > 0;
    }

    // Appends what has arrived; false once the host closed the connection.
    bool takeAvailable(std::string& bytes) {
        char buffer[16 * 1024];
        const ssize_t n = ::recv(m_socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) bytes.append(buffer, static_cast<std::size_t>(n));
        return n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
    }

    // Everything the host sends until it closes, or until it is silent for `silenceMs`.
    std::string reply(int silenceMs = 10000) {
        std::string bytes;
        char buffer[16 * 1024];
        while (hasReply(silenceMs)) {
            const ssize_t n = ::recv(m_socket, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        return bytes;
    }

private:
    int m_socket;
    bool m_connected = false;
};

int statusOf(const std::string& reply) {
    static const QRegularExpression statusLine(QStringLiteral("^HTTP/1\\.[01] (\\d{3})"));
    const auto match = statusLine.match(QString::fromLatin1(reply.substr(0, 64)));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

std::string headOf(const std::string& reply) {
    return reply.substr(0, reply.find("\r\n\r\n"));
}

// What a hostile client sends after the head: a body of `size` bytes in one of three forms.
enum class BodyForm { plain, chunked, none };

// Sends the head, then as much of the body as the host takes, stopping once the host answers
// (a fixed host answers from the head alone) or stops reading; the host's reply.
std::string sendHostile(quint16 port, const std::string& head, BodyForm form, std::size_t size,
                        const std::string& fixedBody = {}) {
    RawConnection connection(port);
    EXPECT_TRUE(connection.connected());
    connection.send(head);
    const std::string piece(64 * 1024, 'a');
    std::size_t sent = 0;
    if (!fixedBody.empty()) {
        connection.send(fixedBody);
    } else if (form != BodyForm::none) {
        while (sent < size && !connection.hasReply()) {
            const std::string bytes =
                form == BodyForm::chunked ? "10000\r\n" + piece + "\r\n" : piece;
            if (!connection.send(bytes)) break;
            sent += piece.size();
        }
        if (form == BodyForm::chunked && sent >= size) connection.send("0\r\n\r\n");
    }
    connection.endSending();  // the end of a body without a length
    return connection.reply();
}

class HostHardeningTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { host = new HostProcess(); }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
    }
    static quint16 port() { return static_cast<quint16>(host->baseUrl().port()); }

    static HostProcess* host;
};

HostProcess* HostHardeningTest::host = nullptr;

struct HostileRequest {
    const char* name;
    std::string head;
    BodyForm form;
    std::size_t size;
    int status;
};

TEST_F(HostHardeningTest, BodiesThatCouldGrowWithoutBoundAreRefusedBeforeAnyIsRead) {
    constexpr std::size_t large = 64 * 1024 * 1024;
    // A compressed body far smaller than it unpacks to: 64 KiB of zlib data (which a gzip
    // reader takes too) from 64 MiB of zeros.
    const QByteArray bomb = qCompress(QByteArray(static_cast<qsizetype>(large), '\0'), 9).mid(4);
    const std::string manifest = "POST /userapi/getlibs HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                 "Content-Type: application/x-www-form-urlencoded\r\n";
    const std::vector<HostileRequest> requests = {
        {"chunked", manifest + "Transfer-Encoding: chunked\r\n\r\n", BodyForm::chunked, large, 411},
        {"without a length", manifest + "\r\n", BodyForm::plain, large, 411},
        {"compressed", manifest + "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(bomb.size()) +
                           "\r\n\r\n",
         BodyForm::plain, 0, 415},
        {"unserved method", "PUT /userapi/getlibs HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                                std::to_string(large) + "\r\n\r\n",
         BodyForm::plain, large, 405},
        {"longer than the host reads", manifest + "Content-Length: " + std::to_string(large) + "\r\n\r\n",
         BodyForm::plain, large, 413},
    };
    for (const HostileRequest& request : requests) {
        SCOPED_TRACE(request.name);
        std::string reply;
        const std::string body = request.status == 415 ? bomb.toStdString() : std::string();
        const qint64 growth = peakGrowthKilobytes(
            host->pid(), [&] { reply = sendHostile(port(), request.head, request.form, request.size, body); });
        EXPECT_EQ(statusOf(reply), request.status) << headOf(reply);
        EXPECT_THAT(headOf(reply), HasSubstr("Connection: close"));
        // A few megabytes: what one worker touches answering from the head alone.
        EXPECT_LT(growth, 4 * 1024) << "kB";
    }
    EXPECT_THAT(headOf(sendHostile(port(), "PUT /x HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\n\r\n", BodyForm::none, 0)),
                HasSubstr("Allow: GET, HEAD, POST"));
    // The host still serves after all of it.
    EXPECT_EQ(testing::httpGet(host->url(QStringLiteral("docs2/"))).status, 200);
}

TEST_F(HostHardeningTest, FailureWhileAnsweringIsABare500) {
    const std::string reply =
        sendHostile(port(), "GET /_test/throw HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", BodyForm::none, 0);
    EXPECT_EQ(statusOf(reply), 500);
    EXPECT_THAT(reply, Not(HasSubstr("EXCEPTION")));
    EXPECT_THAT(reply, Not(HasSubstr("manifest.json")));
    EXPECT_THAT(reply, Not(HasSubstr(CORVANE_HOST_CONTENT)));
    const std::size_t headEnd = reply.find("\r\n\r\n");
    ASSERT_NE(headEnd, std::string::npos);
    EXPECT_EQ(reply.substr(headEnd + 4), "");
}

// Clients that send a request a byte a second, from `addresses` (one connection each).
class SlowClients {
public:
    SlowClients(quint16 port, const std::vector<std::string>& addresses) {
        for (const std::string& address : addresses) {
            m_connections.push_back(std::make_unique<RawConnection>(port, address.c_str()));
            if (!m_connections.back()->connected()) throw std::runtime_error("a slow client could not connect");
        }
        for (auto& connection : m_connections) connection->send("P");
        m_trickler = std::thread([this] {
            const std::string request = "OST /userapi/getlibs HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 10\r\n\r\n";
            // Bounded: one byte a second for at most the length of the request.
            for (char byte : request) {
                for (int tick = 0; tick < 10 && !m_stop; ++tick) std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (m_stop) return;
                for (auto& connection : m_connections) connection->send(std::string(1, byte));
            }
        });
    }
    ~SlowClients() {
        m_stop = true;
        m_trickler.join();
    }

    // How many were answered 503 within `waitMs`. Every reply is taken as soon as it comes:
    // a connection the host closes while the trickle goes on ends in a reset, which takes
    // unread bytes with it.
    int refused(int waitMs) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        std::vector<std::string> replies(m_connections.size());
        std::vector<bool> ended(m_connections.size(), false);
        while (std::chrono::steady_clock::now() < until) {
            for (std::size_t i = 0; i < m_connections.size(); ++i) {
                if (!ended[i] && m_connections[i]->hasReply()) ended[i] = !m_connections[i]->takeAvailable(replies[i]);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        int count = 0;
        for (const std::string& reply : replies) {
            if (statusOf(reply) == 503) ++count;
        }
        return count;
    }

private:
    std::vector<std::unique_ptr<RawConnection>> m_connections;
    std::atomic<bool> m_stop = false;
    std::thread m_trickler;
};

std::vector<std::string> loopbackAddresses(int first, int count) {
    std::vector<std::string> addresses;
    for (int i = 0; i < count; ++i) addresses.push_back("127.0.0." + std::to_string(first + i));
    return addresses;
}

TEST(HostUnderSlowClients, FortySlowClientsDoNotStopAFortyFirstRequest) {
    HostProcess host;  // 32 workers
    SlowClients slow(static_cast<quint16>(host.baseUrl().port()), loopbackAddresses(2, 40));
    ApiClient api;  // 15 s to answer, as the launcher allows
    const QByteArray page = runTask(api.getBytes(host.url(QStringLiteral("docs2/index.html"))));
    EXPECT_FALSE(page.isEmpty());
}

TEST(HostUnderSlowClients, OneAddressHoldsNoMoreThanItsShareOfConnections) {
    HostProcess host({QStringLiteral("--per-address"), QStringLiteral("8")});
    const std::vector<std::string> oneAddress(40, "127.0.0.2");
    SlowClients slow(static_cast<quint16>(host.baseUrl().port()), oneAddress);
    EXPECT_EQ(slow.refused(2000), 32);
    ApiClient api;
    EXPECT_FALSE(runTask(api.getBytes(host.url(QStringLiteral("docs2/index.html")))).isEmpty());
}

// A corvane-host child whose standard error is kept for the test to read.
class LoggedHost {
public:
    explicit LoggedHost(const QStringList& arguments) {
        m_process.start(QStringLiteral(CORVANE_HOST_EXECUTABLE),
                        QStringList{"--port", "0", "--content", CORVANE_HOST_CONTENT} + arguments);
        m_process.waitForStarted(10000);
        // At most 10 s: a host that waits for something (a pass phrase on a terminal) fails.
        for (int second = 0; second < 10 && m_process.state() == QProcess::Running && !m_process.canReadLine();
             ++second) {
            m_process.waitForReadyRead(1000);
        }
        const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
        if (line.startsWith(QStringLiteral("listening on "))) m_baseUrl = QUrl(line.mid(13));
    }
    ~LoggedHost() { stop(); }

    bool listening() const { return m_baseUrl.isValid(); }
    QUrl url(const QString& path) const { return QUrl(m_baseUrl.toString() + path); }
    quint16 port() const { return static_cast<quint16>(m_baseUrl.port()); }
    // Waits (at most 10 s) for the host to end by itself, as one that cannot start does.
    std::optional<int> exitCode() {
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(10000)) return std::nullopt;
        return m_process.exitCode();
    }
    // Stops the host; everything it wrote on standard error.
    QString errorOutput() {
        stop();
        return QString::fromUtf8(m_process.readAllStandardError());
    }

private:
    void stop() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.terminate();
        if (!m_process.waitForFinished(30000)) m_process.kill();
        m_process.waitForFinished(5000);
    }

    QProcess m_process;
    QUrl m_baseUrl;
};

TEST(HostLog, QuotesAndDirectionControlsCannotFakeALine) {
    LoggedHost host({});
    ASSERT_TRUE(host.listening());
    // A target that would end the quoted field and turn the rest of the line around.
    sendHostile(host.port(), "GET /a\"b\\c\xE2\x80\xAE" "d HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", BodyForm::none, 0);
    const QString log = host.errorOutput();
    EXPECT_THAT(log.toStdString(), HasSubstr("\"GET /a\\x22b\\x5Cc\\u202Ed\" 404"));
    EXPECT_THAT(log.toStdString(), Not(HasSubstr("\xE2\x80\xAE")));
}

void writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.setPermissions(permissions);
}

constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

class HostKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        const auto [generated, output] =
            testing::runOpenssl({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-aes-128-cbc",
                              "-pass", "pass:gizli söz", "-out", path("encrypted.pem")});
        ASSERT_EQ(generated, 0) << output.toStdString();
        QFile::setPermissions(path("encrypted.pem"), ownerOnly);
        const auto [extracted, publicOutput] = testing::runOpenssl(
            {"pkey", "-in", path("encrypted.pem"), "-passin", "pass:gizli söz", "-pubout", "-out", path("public.pem")});
        ASSERT_EQ(extracted, 0) << publicOutput.toStdString();
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
};

TEST_F(HostKeyTest, EncryptedKeyWithoutPassPhraseStopsTheHostWithAClearMessage) {
    LoggedHost host({"--key", path("encrypted.pem")});
    EXPECT_FALSE(host.listening());
    EXPECT_EQ(host.exitCode(), 1);
    const std::string message = host.errorOutput().toStdString();
    EXPECT_THAT(message, HasSubstr("is encrypted"));
    EXPECT_THAT(message, HasSubstr("--key-passphrase-file"));
}

TEST_F(HostKeyTest, PassPhraseFromAFileOpensTheKeyAndItsManifestsVerify) {
    writeFile(path("passphrase"), "gizli söz\n", ownerOnly);
    LoggedHost host({"--key", path("encrypted.pem"), "--key-passphrase-file", path("passphrase")});
    ASSERT_TRUE(host.listening());
    QFile publicKey(path("public.pem"));
    ASSERT_TRUE(publicKey.open(QIODevice::ReadOnly));
    LibraryServiceOptions options = LibraryServiceOptions::defaults();
    options.endpoints = Endpoints(host.url(QString()));
    options.publicKeyPem = publicKey.readAll().trimmed().toStdString();
    ApiClient api;
    LibraryService library(api, options);
    EXPECT_FALSE(runTask(library.fetchManifest()).setupHash.isEmpty());
    EXPECT_THAT(host.errorOutput().toStdString(), Not(HasSubstr("warning")));
}

TEST_F(HostKeyTest, KeyReadableByOthersIsWarnedAbout) {
    const auto [written, output] = testing::runOpenssl(
        {"pkey", "-in", path("encrypted.pem"), "-passin", "pass:gizli söz", "-out", path("plain.pem")});
    ASSERT_EQ(written, 0) << output.toStdString();
    QFile::setPermissions(path("plain.pem"), ownerOnly | QFile::ReadGroup | QFile::ReadOther);
    LoggedHost host({"--key", path("plain.pem")});
    ASSERT_TRUE(host.listening());
    EXPECT_THAT(host.errorOutput().toStdString(), HasSubstr("can be read or changed by other users (mode 0644)"));
}

TEST(HostWithoutKey, ManifestRequestsAreRefusedWithTextsInBothLanguages) {
    LoggedHost host({});
    ASSERT_TRUE(host.listening());
    LibraryServiceOptions options = LibraryServiceOptions::defaults();
    options.endpoints = Endpoints(host.url(QString()));
    ApiClient api;
    LibraryService library(api, options);
    try {
        runTask(library.fetchManifest());
        ADD_FAILURE() << "a host without a key gave a manifest";
    } catch (const ManifestException& failure) {
        EXPECT_EQ(failure.error(), ManifestError::rejected);
        ASSERT_TRUE(failure.serverMessage().has_value());
        EXPECT_THAT(failure.serverMessage()->tr.toStdString(), HasSubstr("imzalama anahtarı yok"));
        EXPECT_THAT(failure.serverMessage()->en.toStdString(), HasSubstr("no signing key"));
    }
}

}  // namespace
}  // namespace corvane
