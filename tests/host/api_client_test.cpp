/*
 * Exercises ApiClient and its reply helpers against a real host child process whose _test
 * endpoints answer with chosen status codes, bodies, content types, sizes, pacing and delays. Each
 * request is run to completion with runTask or networkFailureOf. After most steps the client's
 * ConnectionStatus is checked, since form, JSON, byte and streaming calls all move that one shared
 * status. The suite starts one HostProcess before its first test and deletes it after the last, so
 * every test shares one host while building its own client. The form-encoding functions and the
 * server-JSON field readers are also checked on their own, without a host.
 */
#include "core/net/api_client.h"

#include <QTcpServer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "support/host_process.h"

namespace corvane {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::HostProcess;
using testing::networkFailureOf;
using testing::runTask;
using Json = nlohmann::ordered_json;
using Status = ConnectionStatus::Value;

// Bytes cycle through 0..250, so byte 251 is 0 again. Since 251 divides none of the chunk sizes
// used here, a chunk that is lost, repeated or reordered in a download changes the content and
// fails the comparison.
QByteArray pattern(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

// What a download handed to its callback.
struct Received {
    // Every chunk, concatenated in arrival order.
    QByteArray bytes;
    // The running byte count passed with each call, one entry per call.
    std::vector<qint64> counts;
    // The total passed with each call, one entry per call; empty in the test that asks the host to
    // omit the length.
    std::vector<std::optional<qint64>> totals;

    // The lambda captures this, so a Received must outlive the download it is given to. Every test
    // keeps it on the stack until the task has finished.
    ChunkCallback callback() {
        return [this](const QByteArray& chunk, qint64 received, std::optional<qint64> total) {
            bytes += chunk;
            counts.push_back(received);
            totals.push_back(total);
        };
    }
};

class ApiClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { host = new HostProcess(); }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
    }
    // A reply made to order by the host's test API.
    static QUrl reply(const QString& query) { return host->url(QStringLiteral("_test/reply?") + query); }

    static HostProcess* host;
};

HostProcess* ApiClientTest::host = nullptr;

// Both ends of the 2xx range succeed for every kind of call. The values just outside it, a 304 and
// a 404 each fail with "HTTP " plus the code. One client serves both loops, so the status is ok
// after the first loop and error after each refusal.
TEST_F(ApiClientTest, OnlyStatusesFrom200To299Succeed) {
    ApiClient api;
    for (const int code : {200, 299}) {
        SCOPED_TRACE(code);
        const QUrl url = reply(QStringLiteral("status=%1&body=fine").arg(code));
        EXPECT_EQ(runTask(api.postForm(url, {})), QStringLiteral("fine"));
        EXPECT_EQ(runTask(api.getBytes(url)), QByteArrayLiteral("fine"));
        Received received;
        runTask(api.download(url, received.callback()));
        EXPECT_EQ(received.bytes, QByteArrayLiteral("fine"));
        EXPECT_EQ(api.status().value(), Status::ok);
    }
    for (const int code : {199, 300, 304, 404}) {
        SCOPED_TRACE(code);
        const QUrl url = reply(QStringLiteral("status=%1&body=refused").arg(code));
        const QString expected = QStringLiteral("HTTP %1").arg(code);
        EXPECT_EQ(networkFailureOf(api.postForm(url, {})), expected);
        EXPECT_EQ(networkFailureOf(api.postJson(url, {})), expected);
        EXPECT_EQ(networkFailureOf(api.getBytes(url)), expected);
        Received received;
        EXPECT_EQ(networkFailureOf(api.download(url, received.callback())), expected);
        // A refused download hands nothing to its callback, not even the refused body.
        EXPECT_TRUE(received.bytes.isEmpty());
        EXPECT_EQ(api.status().value(), Status::error);
    }
}

TEST_F(ApiClientTest, EmptyBody) {
    ApiClient api;
    const QUrl url = reply(QStringLiteral("status=200"));
    EXPECT_EQ(runTask(api.postForm(url, {})), QString());
    EXPECT_EQ(runTask(api.getBytes(url)), QByteArray());
    // An empty body cannot be a JSON object, so postJson fails. The status still stays ok, because
    // the host was reached and answered 200.
    EXPECT_EQ(networkFailureOf(api.postJson(url, {})), QStringLiteral("JSON bekleniyordu"));
    EXPECT_EQ(api.status().value(), Status::ok);

    int calls = 0;
    // With no body bytes the callback is never called, not even once with a zero count.
    runTask(api.download(url, [&](const QByteArray&, qint64, std::optional<qint64>) { ++calls; }));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(api.status().value(), Status::ok);
}

TEST_F(ApiClientTest, ReplyThatIsNotAJsonObjectFailsWhileTheStatusSaysOk) {
    ApiClient api;
    // The bodies are an array, a string, a number, a boolean, null, a cut-off object and an object
    // followed by extra text, and each one is refused.
    for (const char* body : {"[1,2]", "\"text\"", "42", "true", "null", "{\"open\":", "{\"a\":1} tail"}) {
        SCOPED_TRACE(body);
        networkFailureOf(api.getBytes(reply(QStringLiteral("status=500"))));  // status is error now
        const QUrl url = reply(QStringLiteral("type=application/json&body=") +
                               QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(body))));
        EXPECT_EQ(networkFailureOf(api.postJson(url, {})), QStringLiteral("JSON bekleniyordu"));
        // Ok here proves that a successful HTTP exchange resets the status even when the body is
        // then rejected.
        EXPECT_EQ(api.status().value(), Status::ok);
    }
}

// The reply is an ordered_json, so keys come back in the order the host sent them. Numbers keep
// their written kind: the integer 1 renders as "1" and the float 1.0 as "1.0". Only the string "1"
// counts as success.
TEST_F(ApiClientTest, JsonObjectKeepsKeyOrderAndNumberKinds) {
    ApiClient api;
    const QString body = QString::fromLatin1(QUrl::toPercentEncoding(R"({"z":1,"a":1.0,"o":"1","n":null})"));
    const Json reply = runTask(api.postJson(ApiClientTest::reply(QStringLiteral("body=") + body), {}));
    std::vector<std::string> keys;
    for (const auto& [key, value] : reply.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "o", "n"}));
    EXPECT_EQ(stringField(reply, "z"), QStringLiteral("1"));
    EXPECT_EQ(stringField(reply, "a"), QStringLiteral("1.0"));
    EXPECT_TRUE(isServerOk(reply.at("o")));
    EXPECT_FALSE(isServerOk(reply.at("a")));
    EXPECT_EQ(stringField(reply, "n"), std::nullopt);
}

TEST_F(ApiClientTest, TextRepliesAreUtf8WhateverTheyDeclare) {
    ApiClient api;
    // The byte FF is not valid UTF-8 and becomes U+FFFD. The declared Latin-1 charset is ignored,
    // so C3 A7 decodes as one UTF-8 character rather than two Latin-1 ones.
    EXPECT_EQ(runTask(api.postForm(reply(QStringLiteral("body=a%FFb")), {})), QStringLiteral(u"a\uFFFDb"));
    EXPECT_EQ(runTask(api.postForm(reply(QStringLiteral("type=text/plain;charset=iso-8859-1&body=%C3%A7")), {})),
              QStringLiteral(u"ç"));
    EXPECT_EQ(api.status().value(), Status::ok);
}

TEST_F(ApiClientTest, FormIsSentAsUtf8FormEncoding) {
    ApiClient api;
    FormFields fields{{QStringLiteral("kod"), QStringLiteral("12345678")},
                      {QStringLiteral("ad soyad"), QStringLiteral(u"Çağrı + Ünal")},
                      {QStringLiteral("yol"), QStringLiteral("a&b=c/d?")}};
    // The echo endpoint returns the method, content type and raw body it received, so the exact
    // wire encoding can be compared.
    const Json echo = runTask(api.postJson(host->url(QStringLiteral("_test/echo")), fields));
    EXPECT_EQ(echo.at("method"), "POST");
    EXPECT_EQ(echo.at("content_type"), "application/x-www-form-urlencoded; charset=utf-8");
    // Spaces become '+' and a literal '+' becomes %2B. Each non-ASCII letter becomes its UTF-8
    // bytes, and &, =, / and ? inside a value are escaped so they cannot split fields.
    EXPECT_EQ(echo.at("body"), "kod=12345678&ad+soyad=%C3%87a%C4%9Fr%C4%B1+%2B+%C3%9Cnal&yol=a%26b%3Dc%2Fd%3F");
}

TEST(FormEncoding, EncodesUtf8WithSpaceAsPlus) {
    // Only letters, digits and -._~ pass unchanged, and the sub-delimiters *'()! are escaped. An
    // existing %20 is escaped again to %2520, and a character outside the BMP, such as the emoji,
    // becomes four UTF-8 bytes.
    const std::vector<std::pair<QString, QByteArray>> cases = {
        {QString(), QByteArray()},
        {QStringLiteral("abcXYZ019-._~"), "abcXYZ019-._~"},
        {QStringLiteral("doc 1"), "doc+1"},
        {QStringLiteral("a+b"), "a%2Bb"},
        {QStringLiteral("*'()!"), "%2A%27%28%29%21"},
        {QStringLiteral("%20"), "%2520"},
        {QStringLiteral(u"çğış"), "%C3%A7%C4%9F%C4%B1%C5%9F"},
        {QStringLiteral(u"€ 😀"), "%E2%82%AC+%F0%9F%98%80"},
        {QStringLiteral("\r\n"), "%0D%0A"},
    };
    for (const auto& [text, encoded] : cases) EXPECT_EQ(formEncode(text), encoded) << text.toStdString();
    // formBody encodes keys as well as values and joins the pairs with '&' and '=', so an empty
    // value still yields "a=".
    EXPECT_EQ(formBody({{QStringLiteral("a"), QString()}, {QStringLiteral("b c"), QStringLiteral("d")}}), "a=&b+c=d");
}

// The same 300000-byte reply is read once with a declared length and once without. 300000 bytes in
// 8192-byte pieces is about 37 sends, but the network may merge or split them, so the test
// requires only that the count grows.
TEST_F(ApiClientTest, DownloadHandsOverChunksWithCountAndDeclaredTotal) {
    ApiClient api;
    for (const bool declaresLength : {true, false}) {
        SCOPED_TRACE(declaresLength);
        Received received;
        const QString query = QStringLiteral("size=300000&chunk=8192") +
                              (declaresLength ? QString() : QStringLiteral("&no_length=1"));
        runTask(api.download(reply(query), received.callback()));
        EXPECT_EQ(received.bytes, pattern(300000));
        ASSERT_FALSE(received.counts.empty());
        qint64 expectedCount = 0;
        for (std::size_t i = 0; i < received.counts.size(); ++i) {
            // Each count is cumulative, so its difference from the previous one is this chunk's
            // size and must be positive.
            const qint64 chunkSize = received.counts[i] - expectedCount;
            EXPECT_GT(chunkSize, 0);
            expectedCount = received.counts[i];
            // The total is the same on every call: 300000 when the length is declared, empty
            // otherwise.
            EXPECT_EQ(received.totals[i], declaresLength ? std::optional<qint64>(300000) : std::nullopt);
        }
        EXPECT_EQ(received.counts.back(), 300000);
        EXPECT_EQ(api.status().value(), Status::ok);
    }
}

TEST_F(ApiClientTest, DownloadThatStallsMidBodyFailsAfterTheInactivityLimit) {
    // The limit and the stall are scaled down from 15 s and 16 s.
    ApiClient api(std::chrono::seconds(1));
    Received received;
    // Under a one-second inactivity limit, 16384 bytes arrive and then three seconds pass with
    // none. The download fails but keeps exactly the bytes already handed over.
    const QString message =
        networkFailureOf(api.download(reply(QStringLiteral("size=65536&chunk=4096&stall_after=16384&stall_ms=3000")),
                               received.callback()));
    EXPECT_THAT(message.toStdString(), HasSubstr("zaman sınırı aşıldı"));
    EXPECT_EQ(received.bytes, pattern(16384));
    EXPECT_EQ(api.status().value(), Status::error);
}

TEST_F(ApiClientTest, DownloadWhoseHeadIsLateFails) {
    // A three-second delay before the response head exceeds the one-second limit, so the callback
    // never runs.
    ApiClient api(std::chrono::seconds(1));
    Received received;
    EXPECT_THAT(networkFailureOf(api.download(reply(QStringLiteral("size=10&delay_ms=3000")), received.callback()))
                    .toStdString(),
                HasSubstr("zaman sınırı aşıldı"));
    EXPECT_TRUE(received.counts.empty());
    EXPECT_EQ(api.status().value(), Status::error);
}

TEST_F(ApiClientTest, WholeReplyTakingLongerThanTheLimitFailsEvenWhileBytesKeepComing) {
    // Ten chunks 250 ms apart: never a second of silence, but 2.25 s in all.
    ApiClient api(std::chrono::seconds(1));
    const QUrl slow = reply(QStringLiteral("size=1000&chunk=100&pace_ms=250"));
    // Form and JSON calls fail with one message, and getBytes fails with another that names the
    // limit in seconds. Only the download succeeds, since its limit counts just the silence
    // between bytes.
    EXPECT_EQ(networkFailureOf(api.postForm(slow, {})), QStringLiteral("zaman aşımı"));
    EXPECT_EQ(networkFailureOf(api.postJson(slow, {})), QStringLiteral("zaman aşımı"));
    EXPECT_THAT(networkFailureOf(api.getBytes(slow)).toStdString(), HasSubstr("zaman sınırı aşıldı: 1 sn"));
    EXPECT_EQ(api.status().value(), Status::error);

    Received received;
    runTask(api.download(slow, received.callback()));
    EXPECT_EQ(received.bytes, pattern(1000));
    // The successful download sets the status back to ok after the earlier failures.
    EXPECT_EQ(api.status().value(), Status::ok);
}

// The client starts unknown, and changed fires only on a transition. Two successes, two failures
// and one more success yield ok, error, ok rather than five notifications.
TEST_F(ApiClientTest, StatusStartsUnknownAndNotifiesOnlyOnChange) {
    ApiClient api;
    EXPECT_EQ(api.status().value(), Status::unknown);
    std::vector<Status> seen;
    QObject::connect(&api.status(), &ConnectionStatus::changed, [&] { seen.push_back(api.status().value()); });

    const QUrl good = reply(QStringLiteral("status=200"));
    const QUrl bad = reply(QStringLiteral("status=503"));
    runTask(api.postForm(good, {}));
    runTask(api.getBytes(good));
    networkFailureOf(api.postForm(bad, {}));
    networkFailureOf(api.getBytes(bad));
    runTask(api.postForm(good, {}));
    EXPECT_EQ(seen, (std::vector<Status>{Status::ok, Status::error, Status::ok}));
}

TEST_F(ApiClientTest, FailingCallbackCancelsTheDownloadAndArrivesAsNetworkException) {
    ApiClient api;
    int calls = 0;
    // The callback throws on the first chunk of a reply of about 62 chunks paced 20 ms apart. A
    // call count of one shows no later chunk was delivered, and the runtime_error's text arrives
    // as the NetworkException message.
    const QString message = networkFailureOf(api.download(reply(QStringLiteral("size=1000000&chunk=16384&pace_ms=20")),
                                                   [&](const QByteArray&, qint64, std::optional<qint64>) {
                                                       ++calls;
                                                       throw std::runtime_error("disk full");
                                                   }));
    EXPECT_EQ(message, QStringLiteral("disk full"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(api.status().value(), Status::error);
}

TEST_F(ApiClientTest, RefusedConnectionFailsWithTheSocketMessage) {
    QTcpServer probe;
    // Listening on an ephemeral port and then closing it leaves a loopback port with no listener,
    // so connecting to it is refused.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QUrl nobody(QStringLiteral("http://127.0.0.1:%1/x").arg(probe.serverPort()));
    probe.close();

    ApiClient api;
    const QString formFailure = networkFailureOf(api.postForm(nobody, {}));
    EXPECT_FALSE(formFailure.isEmpty());
    // The failure carries the socket's own text, not an "HTTP " status message.
    EXPECT_THAT(formFailure.toStdString(), ::testing::Not(StartsWith("HTTP")));
    EXPECT_EQ(api.status().value(), Status::error);
    // A success in between sets the status to ok. The next check then shows getBytes moving it
    // back to error, with the same message postForm gave.
    runTask(api.getBytes(reply(QStringLiteral("status=200"))));
    EXPECT_EQ(networkFailureOf(api.getBytes(nobody)), formFailure);
    EXPECT_EQ(api.status().value(), Status::error);
}

TEST_F(ApiClientTest, UnusableUrlPassesUnchangedFromFormsButIsANetworkFailureForFiles) {
    ApiClient api;
    // postForm lets the invalid_argument for an ftp URL through unchanged and leaves the status
    // unknown. getBytes instead turns it into a network failure that names the URL, and sets
    // error.
    EXPECT_THROW(runTask(api.postForm(QUrl(QStringLiteral("ftp://example.org/")), {})), std::invalid_argument);
    EXPECT_EQ(api.status().value(), Status::unknown);
    EXPECT_THAT(networkFailureOf(api.getBytes(QUrl(QStringLiteral("ftp://example.org/")))).toStdString(),
                HasSubstr("ftp://example.org/"));
    EXPECT_EQ(api.status().value(), Status::error);
}

TEST_F(ApiClientTest, CloseEndsTheExchangesUnderWay) {
    ApiClient api;
    Received received;
    // The download task is created but not yet awaited, and its head is delayed five seconds, so
    // close() finds it under way. After close, the client refuses new calls with logic_error.
    QCoro::Task<void> late = api.download(reply(QStringLiteral("size=10&delay_ms=5000")), received.callback());
    api.close();
    EXPECT_FALSE(networkFailureOf(std::move(late)).isEmpty());
    EXPECT_TRUE(received.counts.empty());
    EXPECT_THROW(runTask(api.postForm(reply(QStringLiteral("status=200")), {})), std::logic_error);
}

TEST_F(ApiClientTest, DestroyingTheClientEndsItsExchangesFirst) {
    auto api = std::make_unique<ApiClient>();
    Received received;
    QCoro::Task<void> download = api->download(reply(QStringLiteral("size=10&delay_ms=5000")), received.callback());
    QCoro::Task<QString> form = api->postForm(reply(QStringLiteral("delay_ms=5000")), {});
    // Both tasks are awaited only after the client is destroyed. Each must end with a network
    // failure instead of waiting out its five-second delay.
    api.reset();
    EXPECT_FALSE(networkFailureOf(std::move(download)).isEmpty());
    EXPECT_FALSE(networkFailureOf(std::move(form)).isEmpty());
}

TEST(ServerReplies, SuccessFlag) {
    // Accepted values are true, the integer 1, the string "1" and the three shown spellings of
    // "true".
    for (const Json& yes : {Json(true), Json(1), Json("1"), Json("true"), Json("TRUE"), Json("True")}) {
        EXPECT_TRUE(isServerOk(yes)) << yes.dump();
    }
    // Everything else fails, including other integers, the float 1.0, padded strings, null, arrays
    // and objects.
    for (const Json& no : {Json(false), Json(0), Json(2), Json(1.0), Json("0"), Json("yes"), Json(""), Json(" true"),
                           Json("true "), Json(nullptr), Json::array({1}), Json::object({{"o", true}})}) {
        EXPECT_FALSE(isServerOk(no)) << no.dump();
    }
    const Json reply = {{"x", 1}};
    EXPECT_FALSE(isServerOk(reply.value("o", Json())));  // a missing key
}

TEST(ServerReplies, StringField) {
    // Numbers and booleans are rendered as text, and strings come back unchanged with their
    // trailing space kept. Null, a missing key and a non-object reply all give nullopt.
    const Json reply = {{"i", 7}, {"b", true}, {"s", "as is "}, {"f", 2.5}, {"n", nullptr}, {"neg", -12}};
    EXPECT_EQ(stringField(reply, "i"), QStringLiteral("7"));
    EXPECT_EQ(stringField(reply, "b"), QStringLiteral("true"));
    EXPECT_EQ(stringField(reply, "s"), QStringLiteral("as is "));
    EXPECT_EQ(stringField(reply, "f"), QStringLiteral("2.5"));
    EXPECT_EQ(stringField(reply, "neg"), QStringLiteral("-12"));
    EXPECT_EQ(stringField(reply, "n"), std::nullopt);
    EXPECT_EQ(stringField(reply, "missing"), std::nullopt);
    EXPECT_EQ(stringField(Json::array({1}), "i"), std::nullopt);
}

TEST(ServerReplies, ServerMessageAndExceptionText) {
    // Only the e_tr text is present, so every other language gives an empty string instead of
    // falling back to it.
    const ServerMessage message = ServerMessage::fromReply(Json{{"e_tr", "Hata"}, {"o", false}});
    EXPECT_EQ(message.of(QStringLiteral("tr")), QStringLiteral("Hata"));
    EXPECT_EQ(message.of(QStringLiteral("en")), QString());
    EXPECT_EQ(message.of(QStringLiteral("de")), QString());
    // toString and what() both put the exception's name before the message.
    EXPECT_EQ(NetworkException(QStringLiteral("HTTP 404")).toString(), QStringLiteral("NetworkException: HTTP 404"));
    EXPECT_STREQ(NetworkException(QStringLiteral("zaman aşımı")).what(), "NetworkException: zaman aşımı");
}

}  // namespace
}  // namespace corvane
