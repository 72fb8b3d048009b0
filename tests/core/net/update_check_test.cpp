// The program's version type and the judgement of an accepted manifest: which announced
// installers count as an update, and which are refused as unsafe or unreadable.
#include <gtest/gtest.h>

#include <QSet>

#include <unordered_set>

#include "core/config/app_version.h"
#include "core/net/update_service.h"

namespace corvane {
namespace {

// The cases require exactly three dot-separated numbers plus an optional non-empty "+build" part.
// Surrounding whitespace is trimmed and leading zeros are allowed. No prefix or suffix is
// accepted, and no sign. Each part must fit in a signed 64-bit integer, whose maximum is
// 9223372036854775807.
TEST(AppVersion, ParsesTheVersionTextsAndRefusesEverythingElse) {
    struct Case {
        const char* text;
        std::optional<AppVersion> expected;
    };
    const Case cases[] = {
        {"2.1.6", AppVersion(2, 1, 6)},
        {"  2.1.6\t", AppVersion(2, 1, 6)},
        {"2.1.6+12", AppVersion(2, 1, 6, 12)},
        {"02.1.5", AppVersion(2, 1, 5)},
        {"2.10.0", AppVersion(2, 10, 0)},
        {"9223372036854775807.0.0", AppVersion(9223372036854775807, 0, 0)},
        {"2.1", std::nullopt},
        {"2.1.6-beta", std::nullopt},
        {"v2.1.6", std::nullopt},
        {"2.1.6+", std::nullopt},
        {"", std::nullopt},
        {"2.1.6.7", std::nullopt},
        {"-2.1.6", std::nullopt},
        {"2 .1.6", std::nullopt},
        // One past the largest signed 64-bit number, in every position.
        {"9223372036854775808.0.0", std::nullopt},
        {"1.0.0+99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        // The text is printed inside quotes so that a failing case shows its leading and trailing
        // whitespace.
        EXPECT_EQ(AppVersion::tryParse(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
    }
    // Digits of other scripts are not version digits.
    EXPECT_EQ(AppVersion::tryParse(QStringLiteral("٢.1.5")), std::nullopt);
}

TEST(AppVersion, ShowsNoBuildNumberAndOrdersNumberByNumber) {
    EXPECT_EQ(AppVersion(2, 1, 5, 7).display(), QStringLiteral("2.1.5"));
    EXPECT_EQ(AppVersion(2, 1, 5, 7).toString(), QStringLiteral("2.1.5+7"));
    EXPECT_EQ(AppVersion(2, 1, 5).toString(), QStringLiteral("2.1.5"));

    // The build number breaks ties after the three visible numbers, and a missing build number
    // compares as zero.
    EXPECT_GT(AppVersion(2, 1, 5, 1).compareTo(AppVersion(2, 1, 5)), 0);
    // Parts are compared as numbers, not as text, so 10 outranks 9 even though "10" sorts before
    // "9" as a string.
    EXPECT_GT(AppVersion(2, 10, 0).compareTo(AppVersion(2, 9, 9)), 0);
    EXPECT_LT(AppVersion(1, 99, 99, 99).compareTo(AppVersion(2, 0, 0)), 0);
    EXPECT_EQ(AppVersion(2, 1, 5).compareTo(*AppVersion::tryParse(QStringLiteral("2.1.5+0"))), 0);
    EXPECT_TRUE(AppVersion(2, 1, 5) == AppVersion(2, 1, 5, 0));
    EXPECT_TRUE(AppVersion(2, 1, 4) < AppVersion(2, 1, 5));

    // Equal versions hash alike; the four numbers all count.
    EXPECT_EQ(qHash(AppVersion(2, 1, 5)), qHash(*AppVersion::tryParse(QStringLiteral(" 02.1.5+0"))));
    // Only three elements remain: 2.1.5 and 2.1.5+0 are equal and collapse into one. 5.1.2 has the
    // same numbers as 2.1.5 in another order and stays distinct, so the hash depends on each
    // number's position.
    const std::unordered_set<AppVersion> versions{AppVersion(2, 1, 5), AppVersion(2, 1, 5, 1), AppVersion(5, 1, 2),
                                                  AppVersion(2, 1, 5, 0)};
    EXPECT_EQ(versions.size(), 3u);
}

TEST(AppVersion, TheProgramsOwnVersionIsTheBuildsProjectVersion) {
    // The expected text is a macro supplied by the test build, and toString adds "+build" only
    // when the build number is non-zero (see the 2.1.5 case above).
    EXPECT_EQ(AppVersion::current().toString(), QStringLiteral(CORVANE_TEST_PROJECT_VERSION));
}

// A 64-character lowercase hex string, the length of a SHA-256 digest in hex, so judge accepts it
// as a hash by default.
const QString hash = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

// Builds a manifest that fills only the setup fields judge reads, with a well-formed hash unless
// the caller overrides it.
LibraryManifest announcing(const char* version, const char* url, const QString& setupHash = hash) {
    LibraryManifest manifest;
    manifest.setupVersion = QString::fromUtf8(version);
    manifest.setupUrl = QString::fromUtf8(url);
    manifest.setupHash = setupHash;
    return manifest;
}

// Turns the UpdateCheck variant into a short string, so each table row compares with one EXPECT_EQ
// and a failure shows both outcomes readably.
std::string describe(const UpdateCheck& check) {
    if (std::holds_alternative<UpToDate>(check)) return "upToDate";
    if (const auto* available = std::get_if<UpdateAvailable>(&check))
        return "available " + available->info.version.toString().toStdString();
    switch (std::get<UpdateCheckFailed>(check).error) {
    case UpdateCheckError::network:
        return "failed network";
    case UpdateCheckError::rejected:
        return "failed rejected";
    case UpdateCheckError::security:
        return "failed security";
    }
    // Reached only if the error holds a value that none of the switch cases name.
    return "?";
}

TEST(UpdateJudgement, ComparesTheAnnouncedVersionWithTheRunningOneBeforeAddressAndHash) {
    const AppVersion running(2, 1, 5);
    struct Case {
        LibraryManifest manifest;
        std::string expected;
    };
    // judge first parses the version and refuses an unreadable one as "rejected". A version at or
    // below the running one is up to date whatever the address or hash. Only a newer version then
    // needs a 64-hex-digit hash, in either case, and an https address, with the scheme matched
    // case-insensitively; otherwise it counts as a "security" failure.
    const Case cases[] = {
        {announcing("2.1.5", "https://host/setup.exe"), "upToDate"},
        {announcing("2.1.5+1", "https://host/setup.exe"), "available 2.1.5+1"},
        {announcing("2.1.4", "https://host/setup.exe"), "upToDate"},
        {announcing("2.2", "https://host/setup.exe"), "failed rejected"},
        {announcing("", "https://host/setup.exe"), "failed rejected"},
        {announcing("3.0.0", "https://host/setup.exe", hash.toUpper()), "available 3.0.0"},
        {announcing("3.0.0", "https://host/setup.exe", hash.left(63)), "failed security"},
        {announcing("3.0.0", "https://host/setup.exe", hash.left(63) + QLatin1Char('g')), "failed security"},
        {announcing("3.0.0", "http://host/setup.exe"), "failed security"},
        {announcing("3.0.0", "not a url at all"), "failed security"},
        {announcing("3.0.0", ""), "failed security"},
        {announcing("3.0.0", "HTTPS://host/setup.exe"), "available 3.0.0"},
        // The running version announced at an unsafe address is simply current.
        {announcing("2.1.5", "http://host/setup.exe", QStringLiteral("x")), "upToDate"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe(UpdateService::judge(c.manifest, running)), c.expected)
            << c.manifest.setupVersion.toStdString() << " at " << c.manifest.setupUrl.toStdString();
    }
}

TEST(UpdateJudgement, KeepsTheAddressAndTheHashInLowerCase) {
    const UpdateCheck check =
        UpdateService::judge(announcing("2.2.0", "https://school.example/setup/Corvane-Setup-2.2.0.exe", hash.toUpper()),
                             AppVersion(2, 1, 5));
    ASSERT_TRUE(std::holds_alternative<UpdateAvailable>(check));
    const UpdateInfo& info = std::get<UpdateAvailable>(check).info;
    // The uppercase hash from the manifest comes back lowercased, so a later comparison with a
    // computed digest can be a plain string equality.
    EXPECT_EQ(info.sha256, hash);
    // The address is compared as a QUrl, and the mixed-case path is kept exactly as announced.
    EXPECT_EQ(info.url, QUrl(QStringLiteral("https://school.example/setup/Corvane-Setup-2.2.0.exe")));
    EXPECT_EQ(info.version, AppVersion(2, 2, 0));
}

TEST(UpdateJudgement, NamesTheLocalInstallerAfterTheShownVersion) {
#ifdef _WIN32
    // The file name uses the shown version, so build number 4 does not appear; only the extension
    // differs by platform.
    EXPECT_EQ(UpdateService::installerFileName(AppVersion(2, 2, 0, 4)), QStringLiteral("Corvane-Setup-2.2.0.exe"));
#else
    EXPECT_EQ(UpdateService::installerFileName(AppVersion(2, 2, 0, 4)), QStringLiteral("Corvane-Setup-2.2.0.run"));
#endif
}

}  // namespace
}  // namespace corvane
