// What a hostile or broken service host can send the launcher: replies nested deep enough to
// overflow a stack, fields that are arrays where texts belong, and bodies far longer than any
// reply of the host. The launcher must refuse each as a NetworkException and go on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include <fstream>
#include <memory>
#include <string>

#include "core/net/api_client.h"
#include "core/net/library_service.h"
#include "support/host_process.h"

namespace corvane {
namespace {

using ::testing::HasSubstr;
using testing::HostProcess;
using testing::networkFailureOf;
using testing::runTask;
using Json = nlohmann::ordered_json;
using Status = ConnectionStatus::Value;

// `depth` arrays around a number.
std::string nested(int depth) {
    // E.g. nested(2) is "[[1]]".
    return std::string(static_cast<std::size_t>(depth), '[') + "1" + std::string(static_cast<std::size_t>(depth), ']');
}

// Answers every request on a loopback port with the same JSON body, as a host that was
// taken over would.
class CannedHost {
public:
    explicit CannedHost(QByteArray body) : m_body(std::move(body)) {
        // Port 0 takes any free loopback port; baseUrl() reads back the one chosen.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // Each socket is answered from its own readyRead, because a request may arrive
                // across several reads.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answerWhenRead(socket); });
            }
        });
    }

    QUrl baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort())); }

private:
    void answerWhenRead(QTcpSocket* socket) {
        QByteArray& request = m_requests[socket];
        request += socket->readAll();
        // No answer until the blank line that ends the headers has arrived.
        const qsizetype headEnd = request.indexOf("\r\n\r\n");
        if (headEnd < 0) return;
        const qsizetype lengthAt = request.toLower().indexOf("content-length:");
        // The search runs on a lowercased copy so any capitalisation of the header matches; 15 is
        // the length of "content-length:", and a missing header counts as 0.
        const qsizetype length = lengthAt < 0 ? 0 : request.mid(lengthAt + 15, request.indexOf("\r\n", lengthAt) - lengthAt - 15).trimmed().toLongLong();
        // E.g. headers ending at offset 100 with Content-Length 20 need 124 bytes before any
        // answer goes out.
        if (request.size() < headEnd + 4 + length) return;
        // Every request gets the same body whatever its path, and the connection is closed after
        // it.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
        socket->disconnectFromHost();
        // Drops the buffer so the map holds no entry for a finished socket.
        m_requests.remove(socket);
    }

    QTcpServer m_server;
    QByteArray m_body;
    QHash<QTcpSocket*, QByteArray> m_requests;
};

TEST(HostileReplies, DeeplyNestedReplyIsNotJsonAndNeverCrashes) {
    // About 200 KB: every later walk over such a value (writing it out, destroying it) would
    // recurse 100,000 times.
    const QByteArray body = QByteArray("{\"o\":1,\"timestamp\":") + QByteArray::fromStdString(nested(100'000)) + "}";
    CannedHost host(body);
    ApiClient api;
    EXPECT_EQ(networkFailureOf(api.postJson(host.baseUrl(), {})), QStringLiteral("JSON bekleniyordu"));
    // Refusing the body as not JSON still leaves the connection status ok.
    EXPECT_EQ(api.status().value(), Status::ok);

    LibraryServiceOptions options = LibraryServiceOptions::defaults();
    options.endpoints = Endpoints(host.baseUrl());
    LibraryService library(api, options);
    // Through LibraryService the same reply must turn into a ManifestException with error network,
    // not a crash or some other exception.
    try {
        runTask(library.fetchManifest());
        ADD_FAILURE() << "the nested reply was accepted";
    } catch (const ManifestException& failure) {
        EXPECT_EQ(failure.error(), ManifestError::network);
    }
}

TEST(HostileReplies, NestingIsLimitedWhileParsing) {
    // The reply object is the first level; the arrays inside it count on from there.
    EXPECT_TRUE(parseReplyObject("{\"a\":" + nested(replyDepthLimit - 1) + "}").has_value());
    EXPECT_FALSE(parseReplyObject("{\"a\":" + nested(replyDepthLimit) + "}").has_value());
    // A million unclosed arrays and 200 nested objects are refused as well, whatever kind of value
    // the nesting is built from.
    EXPECT_FALSE(parseReplyObject("{\"a\":" + std::string(1'000'000, '[')).has_value());
    std::string deepObject;
    for (int i = 0; i < 200; ++i) deepObject += "{\"a\":";
    deepObject += "1" + std::string(200, '}');
    EXPECT_FALSE(parseReplyObject(deepObject).has_value());
    // An ordinary shallow reply still parses.
    EXPECT_TRUE(parseReplyObject(R"({"o":true,"lib_c":["a.h"],"x":{"y":[1,{"z":2}]}})").has_value());
}

TEST(HostileReplies, ArraysAndObjectsAreNeverTakenForTextsOrNames) {
    const Json reply = Json::parse(R"({"timestamp":[1700000000],"message":{"a":"b"},"n":7,
        "lib_c":["x.h",["y.h"],{"z":"w.h"},3],"lib_pyth":{"a":"p.py","b":["q.py"]}})");
    EXPECT_EQ(stringField(reply, "timestamp"), std::nullopt);
    EXPECT_EQ(stringField(reply, "message"), std::nullopt);
    // A number is taken as its decimal text, while arrays and objects give no text at all.
    EXPECT_EQ(stringField(reply, "n"), QStringLiteral("7"));
    const LibraryManifest manifest = LibraryManifest::fromReply(reply, {}, {}, {});
    // From "lib_c" only strings and numbers are kept, in order ("3" as text); from the object
    // "lib_pyth" only the value that is a string.
    EXPECT_EQ(manifest.cppFiles, QStringList({"x.h", "3"}));
    EXPECT_EQ(manifest.pythonFiles, QStringList({"p.py"}));
}

class ReplyLimitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { host = new HostProcess(); }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
    }
    // Asks the host's _test/reply route for `size` bytes sent in 64 KiB pieces; no_length=1 leaves
    // out Content-Length, so the body comes chunked.
    static QUrl reply(qint64 size, bool declaresLength) {
        return host->url(QStringLiteral("_test/reply?size=%1&chunk=65536%2")
                             .arg(size)
                             .arg(declaresLength ? QString() : QStringLiteral("&no_length=1")));
    }

    static HostProcess* host;
};

HostProcess* ReplyLimitTest::host = nullptr;

TEST_F(ReplyLimitTest, WholeBodiesStopAtTheLimit) {
    ApiClient api;
    for (const bool declaresLength : {true, false}) {
        SCOPED_TRACE(declaresLength ? "with Content-Length" : "chunked");
        // A body of exactly wholeBodyLimit bytes is accepted both ways, by getBytes and by
        // postForm.
        EXPECT_EQ(runTask(api.getBytes(reply(ApiClient::wholeBodyLimit, declaresLength))).size(),
                  ApiClient::wholeBodyLimit);
        EXPECT_EQ(runTask(api.postForm(reply(ApiClient::wholeBodyLimit, declaresLength), {})).isEmpty(), false);
        EXPECT_EQ(api.status().value(), Status::ok);

        // One byte more must fail with a message containing "16 MiB" and leave the status at
        // error, for either framing.
        const QUrl tooLong = reply(ApiClient::wholeBodyLimit + 1, declaresLength);
        EXPECT_THAT(networkFailureOf(api.getBytes(tooLong)).toStdString(), HasSubstr("16 MiB"));
        EXPECT_EQ(api.status().value(), Status::error);
        EXPECT_THAT(networkFailureOf(api.postForm(tooLong, {})).toStdString(), HasSubstr("16 MiB"));
        // A 1 GiB reply to postJson fails with the same message.
        EXPECT_THAT(networkFailureOf(api.postJson(reply(1024LL * 1024 * 1024, declaresLength), {})).toStdString(),
                    HasSubstr("16 MiB"));
    }
}

qint64 ownKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Lines read "Name:   value kB"; stoll skips the leading spaces and stops at " kB". A
        // field that is not found gives -1.
        if (line.starts_with(field + ":")) return std::stoll(line.substr(field.size() + 1));
    }
    return -1;
}

TEST_F(ReplyLimitTest, DownloadsHaveNoLimitAndAreNeverHeldWhole) {
    constexpr qint64 size = 3 * ApiClient::wholeBodyLimit;
    ApiClient api;
    qint64 received = 0;
    // On Linux, writing 5 to clear_refs resets the peak resident size, so VmHWM below covers only
    // the download.
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const qint64 before = ownKilobytes("VmRSS");
    // The body has no Content-Length and is three times wholeBodyLimit; the second callback
    // argument must equal the running total after every chunk.
    runTask(api.download(reply(size, false), [&](const QByteArray& chunk, qint64 count, std::optional<qint64>) {
        received += chunk.size();
        EXPECT_EQ(count, received);
    }));
    EXPECT_EQ(received, size);
    // Peak growth must stay below 16 × 1024 kB while three times wholeBodyLimit passes through, so
    // the body cannot have been held whole.
    EXPECT_LT(ownKilobytes("VmHWM") - before, 16 * 1024) << "kB";
}

}  // namespace
}  // namespace corvane
