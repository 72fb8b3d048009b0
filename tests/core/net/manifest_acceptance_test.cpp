// The checks a manifest reply must pass, in their order, on replies signed here with a key
// of the test's own, and the reading of the file lists.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/net/library_service.h"
#include "core/net/secure_random.h"
#include "support/signing_key.h"

namespace corvane {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono;

// Reply timestamps are this many seconds plus an offset; the fake clock reads the same second.
constexpr std::int64_t now = 1'750'000'000;
const QString code = QStringLiteral("48213907");
const QString version = QStringLiteral("2.1.6");
const QString url = QStringLiteral("https://corvane.example/setup/Corvane-Setup-2.1.6.exe");
// Signed together with code, version and URL; only its text matters here.
const QString hash = QStringLiteral("9f2c0d41e7aa55b3c1d8e6f70a9b4c2d1e0f3a5b6c7d8e9f0a1b2c3d4e5f6a7b");

class ManifestAcceptanceTest : public ::testing::Test {
protected:
    // key and api are declared before service, so both exist when the initializer uses them.
    ManifestAcceptanceTest() : service(api, options()) {}

    LibraryServiceOptions options() {
        LibraryServiceOptions options = LibraryServiceOptions::defaults();
        // The service verifies with this test key's public half. The clock reads now plus 999999
        // µs, and dropping the fraction gives now, so offsets -60 to 60 pass; rounding up to now+1
        // would put now-60 61 seconds away and fail it.
        options.publicKeyPem = key.publicPem();
        // Late in the second: the fraction must be dropped, not rounded.
        options.clock = [] { return system_clock::time_point(seconds(now) + microseconds(999'999)); };
        return options;
    }

    // A reply as a correct host sends it, for `timestamp` given as text or as a number.
    Json reply(const Json& timestamp) const {
        // A string timestamp is signed as its text and any other JSON value as its dump, so a
        // number signs its own digits.
        const QString text = timestamp.is_string() ? QString::fromStdString(timestamp.get<std::string>())
                                                   : QString::fromStdString(timestamp.dump());
        // The host's message comes from the same function the service checks with, so an unchanged
        // reply matches.
        const QString message = LibraryService::signedMessage(code, hash, url, version, text);
        return Json{{"o", true},
                    {"timestamp", timestamp},
                    {"message", message.toStdString()},
                    {"enc", key.signBase64(message.toStdString())},
                    {"dosya_dizin", "libs"},
                    {"lib_c", {"c/corvane.h", "c/garaj.c"}},
                    {"lib_pyth", {{"modul", "python/corvane.py"}, {"ornek", "python/garaj.py"}}},
                    {"setupver", version.toStdString()},
                    {"setupdizin", url.toStdString()},
                    {"setuphash", hash.toStdString()}};
    }
    Json replyAt(std::int64_t seconds) const { return reply(std::to_string(seconds)); }

    // Turns acceptance into a value: nullopt when accepted, else the error of the thrown
    // ManifestException; sentCode is the code this request is taken to have sent.
    std::optional<ManifestError> errorOf(const Json& r, const QString& sentCode = code) const {
        try {
            service.acceptReply(r, sentCode);
            return std::nullopt;
        } catch (const ManifestException& failure) {
            return failure.error();
        }
    }

    testing::SigningKey key;
    ApiClient api;
    LibraryService service;
};

TEST_F(ManifestAcceptanceTest, AcceptsSignedReplyWithItsFilesAndInstaller) {
    const LibraryManifest manifest = service.acceptReply(replyAt(now), code);
    EXPECT_EQ(manifest.fileFolder, "libs");
    EXPECT_EQ(manifest.cppFiles, QStringList({"c/corvane.h", "c/garaj.c"}));
    EXPECT_EQ(manifest.pythonFiles, QStringList({"python/corvane.py", "python/garaj.py"}));
    EXPECT_EQ(manifest.setupVersion, version);
    EXPECT_EQ(manifest.setupUrl, url);
    EXPECT_EQ(manifest.setupHash, hash);
}

TEST_F(ManifestAcceptanceTest, ClockToleratesSixtySecondsEitherWayInclusive) {
    for (const std::int64_t offset : {-60, -1, 0, 1, 60}) {
        EXPECT_EQ(errorOf(replyAt(now + offset)), std::nullopt) << offset;
    }
    for (const std::int64_t offset : {-61, 61, -3600}) {
        EXPECT_EQ(errorOf(replyAt(now + offset)), ManifestError::clock) << offset;
    }
}

TEST_F(ManifestAcceptanceTest, TimestampIsReadAsIntegerAndSignedAsReceived) {
    // A JSON number reads as its digits; the signed text is the text as it came.
    EXPECT_EQ(errorOf(reply(now)), std::nullopt);
    // Blanks and a plus sign around the digits are accepted, and 0x-prefixed hexadecimal is read
    // by value, while the signature covers the text as received.
    EXPECT_EQ(errorOf(reply(" +" + std::to_string(now) + "\n")), std::nullopt);
    EXPECT_EQ(errorOf(reply("0x" + QString::number(now, 16).toStdString())), std::nullopt);

    // A fraction, a decimal text, words, empty text, a bare 0x, a value past 64 bits and a boolean
    // are all clock failures.
    for (const Json& bad : {Json(static_cast<double>(now) + 0.5), Json(std::to_string(now) + ".0"), Json("yarın"),
                            Json(""), Json("0x"), Json("99999999999999999999"), Json(true)}) {
        EXPECT_EQ(errorOf(reply(bad)), ManifestError::clock) << bad.dump();
    }
    Json missing = replyAt(now);
    missing.erase("timestamp");
    // A missing timestamp fails the clock check too.
    EXPECT_EQ(errorOf(missing), ManifestError::clock);
}

TEST_F(ManifestAcceptanceTest, ChecksComeInTheirOrder) {
    // Success flag first: a refusal carries the host's texts, empty when it gave none.
    Json refused{{"o", false}, {"e_tr", "Bakımdayız."}, {"e_en", "Down for maintenance."}};
    try {
        service.acceptReply(refused, code);
        FAIL() << "accepted a refusal";
    } catch (const ManifestException& failure) {
        EXPECT_EQ(failure.error(), ManifestError::rejected);
        ASSERT_TRUE(failure.serverMessage().has_value());
        EXPECT_EQ(failure.serverMessage()->tr, "Bakımdayız.");
        EXPECT_EQ(failure.serverMessage()->en, "Down for maintenance.");
    }
    try {
        // A numeric 0 is also a refusal, with empty Turkish and English texts when the host sent
        // none.
        service.acceptReply(Json{{"o", 0}}, code);
        FAIL() << "accepted a refusal";
    } catch (const ManifestException& failure) {
        EXPECT_EQ(failure.error(), ManifestError::rejected);
        ASSERT_TRUE(failure.serverMessage().has_value());
        EXPECT_TRUE(failure.serverMessage()->tr.isEmpty());
        EXPECT_TRUE(failure.serverMessage()->en.isEmpty());
    }
    // A reply with no flag at all is refused. A flag of the string "1" below gets past this check
    // and stops at the clock for want of a timestamp.
    EXPECT_EQ(errorOf(Json::object()), ManifestError::rejected);
    // Then the clock, before message and signature.
    EXPECT_EQ(errorOf(Json{{"o", "1"}}), ManifestError::clock);

    Json blank = replyAt(now);
    blank["message"] = blank["message"].get<std::string>() + " ";  // the signature still fits the real one
    // The received message is compared with the one built here before the signature is checked, so
    // a changed message is a mismatch even though the signature is valid.
    EXPECT_EQ(errorOf(blank), ManifestError::mismatch);

    // A reply to another request (a replayed one) does not echo this request's code.
    EXPECT_EQ(errorOf(replyAt(now), QStringLiteral("48213908")), ManifestError::mismatch);
}

TEST_F(ManifestAcceptanceTest, SignatureIsCheckedOverTheMessageBuiltHere) {
    Json withLineFeed = replyAt(now);
    // A trailing line feed after the base64 signature is tolerated.
    withLineFeed["enc"] = withLineFeed["enc"].get<std::string>() + "\n";
    EXPECT_EQ(errorOf(withLineFeed), std::nullopt);

    Json foreignCharacter = replyAt(now);
    std::string enc = foreignCharacter["enc"].get<std::string>();
    // A character outside base64 makes the signature fail, reported as signature.
    enc[10] = '!';
    foreignCharacter["enc"] = enc;
    EXPECT_EQ(errorOf(foreignCharacter), ManifestError::signature);

    Json otherMessage = replyAt(now);
    // A valid signature over other text fails even though the message and fields agree.
    otherMessage["enc"] = key.signBase64(otherMessage["message"].get<std::string>() + ".");
    EXPECT_EQ(errorOf(otherMessage), ManifestError::signature);

    Json unsigned_ = replyAt(now);
    unsigned_.erase("enc");
    // A missing signature is a signature failure.
    EXPECT_EQ(errorOf(unsigned_), ManifestError::signature);

    // The installer fields are signed: a changed hash no longer matches the message.
    Json swappedHash = replyAt(now);
    // The changed hash makes the message built here differ from the received one; the signature
    // would not fit either, yet mismatch is reported, so that check runs first.
    swappedHash["setuphash"] = std::string(64, '0');
    EXPECT_EQ(errorOf(swappedHash), ManifestError::mismatch);
}

TEST_F(ManifestAcceptanceTest, FileListsTakeObjectValuesAndArrayElementsAndDropEmptyOnes) {
    Json r = replyAt(now);
    // An object's values are taken in order, and empty strings are dropped.
    r["lib_c"] = Json{{"a", "x.h"}, {"b", ""}};
    // Array elements that are not strings are kept as their JSON text, 7 and null here; only the
    // empty string is dropped.
    r["lib_pyth"] = Json::array({"m.py", 7, nullptr, ""});
    LibraryManifest manifest = service.acceptReply(r, code);
    EXPECT_EQ(manifest.cppFiles, QStringList({"x.h"}));
    EXPECT_EQ(manifest.pythonFiles, QStringList({"m.py", "7", "null"}));

    // A bare string or null is not a list and gives no files; a missing dosya_dizin gives an empty
    // folder.
    r["lib_c"] = "x.h";
    r["lib_pyth"] = nullptr;
    r.erase("dosya_dizin");
    manifest = service.acceptReply(r, code);
    EXPECT_TRUE(manifest.cppFiles.isEmpty());
    EXPECT_TRUE(manifest.pythonFiles.isEmpty());
    EXPECT_TRUE(manifest.fileFolder.isEmpty());
}

TEST(LibraryManifest, FilesForPutsCppFirstAndKeepsDuplicates) {
    LibraryManifest manifest;
    manifest.cppFiles = {"c/corvane.h", "ortak.txt"};
    manifest.pythonFiles = {"python/corvane.py", "ortak.txt"};
    // C++ files come before Python files, and ortak.txt is in both lists so it is listed twice;
    // the first flag selects C++ and the second Python.
    EXPECT_EQ(manifest.filesFor({true, true}),
              QStringList({"c/corvane.h", "ortak.txt", "python/corvane.py", "ortak.txt"}));
    EXPECT_EQ(manifest.filesFor({false, true}), manifest.pythonFiles);
    EXPECT_TRUE(manifest.filesFor({false, false}).isEmpty());
}

TEST(LibraryService, SignedMessageJoinsWithoutEscaping) {
    // Arguments come as code, hash, URL, version, timestamp, but the message reads
    // code:timestamp:1:version:url:hash, and the URL's own colons are left as they are.
    EXPECT_EQ(LibraryService::signedMessage("12345678", "H", "https://h:8443/s.exe", "2.1.6", "1750000000"),
              "12345678:1750000000:1:2.1.6:https://h:8443/s.exe:H");
}

TEST(ManifestException, TextFormNamesTheError) {
    // what() is ManifestException: followed by the error's name.
    EXPECT_STREQ(ManifestException(ManifestError::clock).what(), "ManifestException: clock");
    EXPECT_STREQ(ManifestException(ManifestError::signature).what(), "ManifestException: signature");
    // A server message belongs to a refusal only.
    EXPECT_FALSE(ManifestException(ManifestError::network, ServerMessage{"a", "b"}).serverMessage().has_value());
}

TEST(SecureRandom, DrawsEveryValueOfTheRangeEvenly) {
    // A range of one always gives 0; a range of zero throws invalid_argument.
    EXPECT_EQ(secureRandomBelow(1), 0u);
    EXPECT_THROW(secureRandomBelow(0), std::invalid_argument);
    // With 60000 even draws a chi-square above 30 (2 degrees of freedom) happens by chance
    // about once in 3 million runs; a skewed or stuck source fails at once.
    constexpr int draws = 60000;
    std::array<int, 3> counts{};
    for (int i = 0; i < draws; ++i) {
        const std::uint64_t value = secureRandomBelow(3);
        ASSERT_LT(value, 3u);
        ++counts[value];
    }
    double chiSquare = 0;
    // Each value expects 20000 draws; counts of 20400, 19600 and 20000 give 8 + 8 + 0 = 16, still
    // under the limit.
    for (const int count : counts) chiSquare += (count - draws / 3.0) * (count - draws / 3.0) / (draws / 3.0);
    EXPECT_LT(chiSquare, 30.0);
}

}  // namespace
}  // namespace corvane
