/*
 * Checks Endpoints, which builds request addresses from a base URL, by comparing their encoded
 * bytes. Covered are the fixed paths appended to the base, the link address with its query,
 * library file paths joined from a folder and a file, and the addresses taken from the build
 * settings. A last test checks the form of the built-in manifest public key.
 */
#include "core/config/endpoints.h"

#include <gtest/gtest.h>

#include "core/config/manifest_public_key.h"

namespace corvane {
namespace {

// Ends in a slash, so each address is this base followed by its relative path.
const QByteArray base = "https://host.example/kurs/";

QByteArray encoded(const QUrl& url) {
    // Comparing percent-encoded bytes makes encoding differences visible, such as %20 against +.
    return url.toEncoded();
}

TEST(Endpoints, FixedAddressesFollowTheBase) {
    const Endpoints endpoints{QUrl(QString::fromLatin1(base))};
    EXPECT_EQ(encoded(endpoints.baseUrl()), base);
    EXPECT_EQ(encoded(endpoints.getLibs()), base + "userapi/getlibs");
    EXPECT_EQ(encoded(endpoints.docVid()), base + "user/desktop_bin/docvid.php");
    EXPECT_EQ(encoded(endpoints.webDocs()), base + "docs2/");
}

TEST(Endpoints, LinkEncodesCodeAndLanguageAsQueryComponents) {
    const Endpoints endpoints{QUrl(QString::fromLatin1(base))};
    const QByteArray link = base + "user/desktop_bin/link.php?";
    // In the query a space becomes +, while &, =, + and # are percent-encoded so they stay inside
    // the l value.
    EXPECT_EQ(encoded(endpoints.link(QStringLiteral("doc 1"), QStringLiteral("tr"))), link + "l=doc+1&lang=tr");
    EXPECT_EQ(encoded(endpoints.link(QStringLiteral("a&b=c+d#e"), QStringLiteral("en"))),
              link + "l=a%26b%3Dc%2Bd%23e&lang=en");
    // Non-ASCII text is sent as percent-encoded UTF-8.
    EXPECT_EQ(encoded(endpoints.link(QStringLiteral(u"oda_ışık"), QStringLiteral("tr"))),
              link + "l=oda_%C4%B1%C5%9F%C4%B1k&lang=tr");
    // Empty code and language still give both keys, with empty values.
    EXPECT_EQ(encoded(endpoints.link(QString(), QString())), link + "l=&lang=");
}

TEST(Endpoints, LibraryFileJoinsFolderAndFile) {
    const Endpoints endpoints{QUrl(QString::fromLatin1(base))};
    // Backslashes become slashes, and slashes at either end of each part are dropped while a
    // double slash inside the folder stays. An empty folder leaves just the file, and //libs//
    // with // gives libs with no trailing slash. In the path a space is %20, not +.
    const std::vector<std::tuple<QString, QString, QByteArray>> cases = {
        {QStringLiteral("libs\\py\\"), QStringLiteral("\\c\\sim.h"), "libs/py/c/sim.h"},
        {QString(), QStringLiteral("/a.py"), "a.py"},
        {QString(), QString(), ""},
        {QStringLiteral("a//b"), QStringLiteral("c"), "a//b/c"},
        {QStringLiteral("//libs//"), QStringLiteral("//"), "libs"},
        {QStringLiteral("libs"), QStringLiteral("my file.h"), "libs/my%20file.h"},
        {QStringLiteral("kütüphane"), QStringLiteral("x.h"), "k%C3%BCt%C3%BCphane/x.h"},
    };
    for (const auto& [folder, file, path] : cases) {
        EXPECT_EQ(encoded(endpoints.libraryFile(folder, file)), base + path)
            << folder.toStdString() << " + " << file.toStdString();
    }
}

TEST(Endpoints, BuildSettingsGiveUsableAddresses) {
    const QUrl& baseUrl = Endpoints::configured().baseUrl();
    // The configured base must be valid http or https and end in a slash, like the base above, so
    // relative paths append to it.
    EXPECT_TRUE(baseUrl.isValid());
    EXPECT_TRUE(baseUrl.scheme() == QLatin1String("http") || baseUrl.scheme() == QLatin1String("https"));
    EXPECT_TRUE(baseUrl.path().endsWith(QLatin1Char('/')));
    EXPECT_TRUE(Endpoints::vsCodeDownload().isValid());
    EXPECT_FALSE(Endpoints::vsCodeDownload().scheme().isEmpty());
}

TEST(ManifestKey, BuiltInKeyIsAPublicKeyPemWithoutTrailingLineFeed) {
    // Exact PEM markers, with the lines joined by bare line feeds: no carriage return anywhere and
    // nothing after the closing marker.
    EXPECT_TRUE(manifestPublicKeyPem.starts_with("-----BEGIN PUBLIC KEY-----\n"));
    EXPECT_TRUE(manifestPublicKeyPem.ends_with("\n-----END PUBLIC KEY-----"));
    EXPECT_EQ(manifestPublicKeyPem.find('\r'), std::string_view::npos);
}

}  // namespace
}  // namespace corvane
