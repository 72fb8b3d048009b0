/*
 * Runs the launcher's ApiClient against a HostProcess child and checks the getlibs manifest reply:
 * the order of its fields, a timestamp near the local clock, an installer URL and SHA-256 that
 * match the file under CORVANE_HOST_CONTENT, and an "enc" signature over the colon-joined
 * "message" that the openssl command line accepts. One host serves the whole suite; tests change
 * its behaviour with setFaults, and TearDown clears the faults again so none carries into the next
 * test. Malformed requests must be refused with texts and no signature. Each injected fault must
 * change the reply in one stated way, and a last test passes the same faults as command-line
 * switches to a host of its own.
 */
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "core/config/manifest_public_key.h"
#include "core/net/api_client.h"
#include "core/net/signature_verifier.h"
#include "support/host_process.h"

namespace corvane {
namespace {

using testing::HostProcess;
using testing::runTask;
using Json = nlohmann::ordered_json;

const QString installer = QStringLiteral(CORVANE_HOST_CONTENT "/public/setup/Corvane-Setup-2.1.5.exe");

// Gives an empty QString whenever stringField yields no value (a missing field, or one it does not
// take as text, such as an array), so a check on it fails rather than throwing.
QString text(const Json& reply, const char* key) {
    return stringField(reply, key).value_or(QString());
}

// The defaults make a request the host accepts; MalformedRequestsAreRefusedWithTexts changes one
// argument at a time from them, e.g. the seven-digit code "1234567".
FormFields manifestRequest(const QString& code = QStringLiteral("12345678"), const QString& product = QStringLiteral("1"),
                           const QString& architecture = QStringLiteral("x64")) {
    return {{QStringLiteral("kod"), code}, {QStringLiteral("urun_id"), product}, {QStringLiteral("surumID"), architecture}};
}

// Checks `signature` over `message` with the openssl command line and the build's public key.
bool opensslVerifies(const QString& message, const QString& signature) {
    // Both files live in a QTemporaryDir that is removed when the function returns, so each call
    // leaves nothing behind.
    QTemporaryDir folder;
    QFile messageFile(folder.filePath(QStringLiteral("message")));
    QFile signatureFile(folder.filePath(QStringLiteral("signature")));
    if (!messageFile.open(QIODevice::WriteOnly) || !signatureFile.open(QIODevice::WriteOnly)) return false;
    messageFile.write(message.toUtf8());
    // The reply carries the signature as base64 text, but openssl's -signature option reads raw
    // bytes, so it is decoded before being written.
    signatureFile.write(QByteArray::fromBase64(signature.toLatin1()));
    messageFile.close();
    signatureFile.close();
    const auto [exitCode, output] = testing::runOpenssl({"dgst", "-sha256", "-verify", CORVANE_TEST_PUBLIC_KEY,
                                                      "-signature", signatureFile.fileName(), messageFile.fileName()});
    // Both a zero exit code and the "Verified OK" text are required.
    return exitCode == 0 && output.contains("Verified OK");
}

QString installerHash() {
    QFile file(installer);
    // An unreadable installer gives an empty string, which then fails the comparison with
    // "setuphash" instead of crashing the test.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
}

class ManifestHostTest : public ::testing::Test {
protected:
    // A single host process shared by every test of the suite, owned through the static pointer
    // and deleted in TearDownTestSuite.
    static void SetUpTestSuite() { host = new HostProcess(); }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
    }
    // Runs after each test even when it failed part way, so a fault left by InjectedFaults never
    // reaches the next test.
    void TearDown() override { host->setFaults({}); }

    Json fetch(const FormFields& fields = manifestRequest()) {
        // runTask waits for the task to finish and returns the parsed reply, or throws (a
        // NetworkException, as the 503 case in InjectedFaults expects).
        return runTask(api.postJson(host->endpoints().getLibs(), fields));
    }

    static HostProcess* host;
    ApiClient api;
};

HostProcess* ManifestHostTest::host = nullptr;

TEST_F(ManifestHostTest, ReplyIsSignedOverCodeTimestampAndInstaller) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const Json reply = fetch();

    std::vector<std::string> keys;
    for (const auto& [key, value] : reply.items()) keys.push_back(key);
    // Order is checked as well as presence: Json is ordered_json, so items() yields the keys in
    // the order the host wrote them.
    EXPECT_EQ(keys, (std::vector<std::string>{"o", "timestamp", "message", "enc", "dosya_dizin", "lib_c", "lib_pyth",
                                               "setupver", "setupdizin", "setuphash"}));
    EXPECT_TRUE(isServerOk(reply.at("o")));
    // Allows 5 s between host and local clock; toLongLong gives 0 for text that is not a number,
    // which fails the check.
    EXPECT_LE(std::abs(text(reply, "timestamp").toLongLong() - now), 5);
    EXPECT_EQ(text(reply, "setupdizin"), host->url(QStringLiteral("setup/Corvane-Setup-2.1.5.exe")).toString());
    EXPECT_EQ(text(reply, "setuphash"), installerHash());
    EXPECT_TRUE(reply.at("lib_c").is_array());
    EXPECT_TRUE(reply.at("lib_pyth").is_array());

    // The signed text joins code, timestamp, product, version, URL and hash with colons, i.e.
    // "12345678:T:1:V:U:H" for timestamp T, version V, URL U and hash H.
    const QString message = QStringLiteral("12345678:%1:1:%2:%3:%4")
                                .arg(text(reply, "timestamp"), text(reply, "setupver"), text(reply, "setupdizin"),
                                     text(reply, "setuphash"));
    EXPECT_EQ(text(reply, "message"), message);
    EXPECT_TRUE(opensslVerifies(message, text(reply, "enc")));
    // Adding a single character must break verification, so opensslVerifies cannot be passing
    // every input.
    EXPECT_FALSE(opensslVerifies(message + QLatin1Char('x'), text(reply, "enc")));
}

TEST_F(ManifestHostTest, BuiltInKeyVerifiesTheDevelopmentHost) {
    QFile developmentKey(QStringLiteral(CORVANE_TEST_PUBLIC_KEY));
    ASSERT_TRUE(developmentKey.open(QIODevice::ReadOnly));
    // The host signs with the key whose public half is in CORVANE_TEST_PUBLIC_KEY; when the
    // built-in manifestPublicKeyPem differs, the built-in verifier cannot accept the host's
    // replies, so the test is skipped rather than failed.
    if (developmentKey.readAll().trimmed().toStdString() != manifestPublicKeyPem) {
        GTEST_SKIP() << "built with another manifest key (CORVANE_MANIFEST_PUBLIC_KEY)";
    }
    const Json reply = fetch();
    const SignatureVerifier verifier = SignatureVerifier::fromPem(manifestPublicKeyPem);
    // Uses the launcher's own SignatureVerifier, not the openssl tool, on the same message and
    // "enc" pair.
    EXPECT_TRUE(verifier.verify(text(reply, "message").toStdString(), text(reply, "enc").toStdString()));
}

TEST_F(ManifestHostTest, MalformedRequestsAreRefusedWithTexts) {
    // Each request breaks one rule: a seven-digit code, a leading zero, a letter in the code,
    // product "2", architecture "sparc", and no fields at all.
    const std::vector<FormFields> requests = {
        manifestRequest(QStringLiteral("1234567")),
        manifestRequest(QStringLiteral("01234567")),
        manifestRequest(QStringLiteral("1234567a")),
        manifestRequest(QStringLiteral("12345678"), QStringLiteral("2")),
        manifestRequest(QStringLiteral("12345678"), QStringLiteral("1"), QStringLiteral("sparc")),
        {},
    };
    for (const FormFields& request : requests) {
        const Json reply = fetch(request);
        // value() with a default keeps a reply that lacks "o" checkable instead of throwing as
        // at() would.
        EXPECT_FALSE(isServerOk(reply.value("o", Json())));
        EXPECT_FALSE(text(reply, "e_tr").isEmpty());
        EXPECT_FALSE(text(reply, "e_en").isEmpty());
        EXPECT_FALSE(reply.contains("enc"));
    }
    // Code 99999999 is accepted with each of the three architectures, so the refusals above follow
    // from the changed field and not from one exact code.
    for (const char* architecture : {"x86", "x64", "arm64"}) {
        EXPECT_TRUE(isServerOk(fetch(manifestRequest(QStringLiteral("99999999"), QStringLiteral("1"),
                                                     QString::fromLatin1(architecture)))
                                   .at("o")));
    }
}

// One injected fault: a name for SCOPED_TRACE, the JSON handed to setFaults, and the checks run on
// the reply it produces.
struct ManifestFault {
    const char* name;
    const char* faults;
    std::function<void(const Json& reply)> check;
};

TEST_F(ManifestHostTest, InjectedFaults) {
    const std::vector<ManifestFault> faults = {
        {"bad signature", R"({"manifest": {"bad_signature": true}})",
         [](const Json& reply) {
             EXPECT_TRUE(isServerOk(reply.at("o")));
             // The host still answers ok; only the signature is wrong, so the client has to find
             // this on its own.
             EXPECT_FALSE(opensslVerifies(text(reply, "message"), text(reply, "enc")));
         }},
        {"skewed clock", R"({"manifest": {"clock_skew": -120}})",
         [](const Json& reply) {
             const qint64 skew = text(reply, "timestamp").toLongLong() - QDateTime::currentSecsSinceEpoch();
             // A skew of -120 s puts the timestamp 120 s behind local time, within 5 s; the
             // signature stays valid, so only a check of the timestamp's age could refuse this
             // reply.
             EXPECT_LE(std::abs(skew + 120), 5);
             EXPECT_TRUE(opensslVerifies(text(reply, "message"), text(reply, "enc")));
         }},
        {"trailing blank", R"({"manifest": {"message_blank": true}})",
         [](const Json& reply) {
             const QString message = text(reply, "message");
             ASSERT_TRUE(message.endsWith(QLatin1Char(' ')));
             // The blank is added after signing: the message without its last character still
             // verifies.
             EXPECT_TRUE(opensslVerifies(message.chopped(1), text(reply, "enc")));
         }},
        {"wrong hash", R"({"manifest": {"bad_hash": true}})",
         [](const Json& reply) {
             // The wrong hash still has the shape of a SHA-256 hex digest and is covered by the
             // signature, so only hashing the downloaded installer can tell it apart.
             EXPECT_THAT(text(reply, "setuphash").toStdString(), ::testing::MatchesRegex("[0-9a-f]{64}"));
             EXPECT_NE(text(reply, "setuphash"), installerHash());
             EXPECT_TRUE(text(reply, "message").endsWith(text(reply, "setuphash")));
             EXPECT_TRUE(opensslVerifies(text(reply, "message"), text(reply, "enc")));
         }},
        {"newer version", R"({"manifest": {"setup_version": "2.1.6", "setup_url": "https://x.example/s.exe"}})",
         [](const Json& reply) {
             EXPECT_EQ(text(reply, "setupver"), QStringLiteral("2.1.6"));
             EXPECT_EQ(text(reply, "setupdizin"), QStringLiteral("https://x.example/s.exe"));
             EXPECT_TRUE(text(reply, "message").contains(QStringLiteral(":2.1.6:https://x.example/s.exe:")));
             EXPECT_TRUE(opensslVerifies(text(reply, "message"), text(reply, "enc")));
         }},
        {"refusal with texts", R"({"manifest": {"reject": "texts"}})",
         [](const Json& reply) {
             EXPECT_FALSE(isServerOk(reply.at("o")));
             EXPECT_FALSE(ServerMessage::fromReply(reply).tr.isEmpty());
             EXPECT_FALSE(ServerMessage::fromReply(reply).en.isEmpty());
         }},
        {"silent refusal", R"({"manifest": {"reject": "silent"}})",
         [](const Json& reply) {
             // A silent refusal is exactly {"o": false}, with no texts and no other field.
             EXPECT_EQ(reply, Json({{"o", false}}));
         }},
    };
    for (const ManifestFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        host->setFaults(fault.faults);
        fault.check(fetch());
    }
    // A 503 on the getlibs path must come back as a NetworkException whose message is "HTTP 503";
    // if fetch returns at all, the test fails.
    host->setFaults(R"({"paths": {"/userapi/getlibs": {"status": 503}}})");
    try {
        fetch();
        ADD_FAILURE() << "an injected 503 was taken for a reply";
    } catch (const NetworkException& failure) {
        EXPECT_EQ(failure.message(), QStringLiteral("HTTP 503"));
    }
    // A fault value of the wrong type (a string where true is expected) makes setFaults throw
    // instead of being ignored.
    EXPECT_THROW(host->setFaults(R"({"manifest": {"bad_signature": "yes"}})"), std::runtime_error);
}

TEST(ManifestHostSwitches, FaultsGivenOnTheCommandLine) {
    // A separate host with the faults given as switches: a bad signature, a clock 90 s ahead,
    // version "3.0", and status 500 for the /docs2/ path that webDocs() is expected to hit.
    HostProcess host({"--bad-signature", "--clock-skew=90", "--status", "/docs2/=500", "--setup-version", "3.0"});
    ApiClient api;
    const Json reply = runTask(api.postJson(host.endpoints().getLibs(), manifestRequest()));
    EXPECT_FALSE(opensslVerifies(text(reply, "message"), text(reply, "enc")));
    // The timestamp should be 90 s ahead of local time, within 5 s.
    EXPECT_LE(std::abs(text(reply, "timestamp").toLongLong() - QDateTime::currentSecsSinceEpoch() - 90), 5);
    EXPECT_EQ(text(reply, "setupver"), QStringLiteral("3.0"));
    EXPECT_EQ(testing::httpGet(host.endpoints().webDocs()).status, 500);
}

}  // namespace
}  // namespace corvane
