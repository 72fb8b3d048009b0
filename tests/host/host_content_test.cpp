/*
 * Checks what the host child serves as content: the document and video lists fetched through
 * DocVidService, the link codes in them, the web document pages, refusal of paths that leave the
 * content folder, and the library files a manifest lists. One HostProcess serves the whole suite,
 * while each test gets a fresh ApiClient as a fixture member. Lists are fetched by numeric index,
 * and the link codes found in them are then followed with plain HTTP requests in both languages.
 */
#include <QSet>

#include <gtest/gtest.h>

#include "core/net/api_client.h"
#include "core/net/docvid_service.h"
#include "support/host_process.h"

namespace corvane {
namespace {

using testing::HostProcess;
using testing::httpGet;
using testing::runTask;

const QStringList languages{QStringLiteral("tr"), QStringLiteral("en")};
// The fixed eight-byte signature that every PNG file begins with.
const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);

class HostContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { host = new HostProcess(); }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
    }

    // Builds a new DocVidService on each call, over the fixture's client and the host's endpoints,
    // and runs the fetch to completion.
    DocVidContent fetch(int index) { return runTask(DocVidService(api, host->endpoints()).fetch(index)); }

    // Follows the link address of `code` and expects a page in `language`.
    void expectLinkOpensAPage(const QString& code, const QString& language) {
        SCOPED_TRACE((code + QLatin1Char('/') + language).toStdString());
        // ASSERT in this void helper returns only from the helper, so the caller's loop goes on to
        // the next code and language.
        const testing::HttpResponse redirect = httpGet(host->endpoints().link(code, language));
        ASSERT_EQ(redirect.status, 302);
        const testing::HttpResponse page = httpGet(QUrl(QString::fromUtf8(redirect.location)));
        ASSERT_EQ(page.status, 200);
        EXPECT_TRUE(page.contentType.startsWith("text/html"));
        // The page must declare the requested language in its html tag, so a redirect to the other
        // language's page fails.
        EXPECT_TRUE(page.body.contains("<html lang=\"" + language.toLatin1() + "\""));
    }

    static HostProcess* host;
    ApiClient api;
};

HostProcess* HostContentTest::host = nullptr;

TEST_F(HostContentTest, EverySimulationHasItsListInBothLanguages) {
    // Indexes 0 to 3 must each give non-empty document and video lists, plus a header and a PNG
    // showcase per language. Every item needs titles in both languages and an icon number from 0
    // to 6.
    for (int index = 0; index <= 3; ++index) {
        SCOPED_TRACE(index);
        const DocVidContent content = fetch(index);
        EXPECT_FALSE(content.documents.empty());
        EXPECT_FALSE(content.videos.empty());
        for (const QString& language : languages) {
            EXPECT_FALSE(content.header(language).value_or(QString()).isEmpty());
            const QUrl showcase(content.showcase(language).value_or(QString()));
            // ASSERT ends the test here, since fetching a URL without a scheme would prove
            // nothing.
            ASSERT_FALSE(showcase.scheme().isEmpty());
            const testing::HttpResponse picture = httpGet(showcase);
            EXPECT_EQ(picture.status, 200);
            EXPECT_EQ(picture.contentType, "image/png");
            EXPECT_TRUE(picture.body.startsWith(pngSignature));
        }
        for (const auto& items : {content.documents, content.videos}) {
            for (const DocVidItem& item : items) {
                EXPECT_FALSE(item.titleTr.isEmpty());
                EXPECT_FALSE(item.titleEn.isEmpty());
                EXPECT_GE(item.icon, 0);
                EXPECT_LE(item.icon, 6);
            }
        }
    }
}

TEST_F(HostContentTest, SetupGuidesAreKeyedEntries) {
    // Index 15000 answers with keyed entries instead of lists, and each expected key must carry a
    // link.
    const DocVidContent guides = fetch(15000);
    for (const char* key : {"genel_c", "genel_pyh"}) {
        ASSERT_TRUE(guides.entries.contains(QString::fromLatin1(key))) << key;
        EXPECT_FALSE(guides.entries.at(QString::fromLatin1(key)).link.isEmpty());
    }
}

TEST_F(HostContentTest, EveryLinkCodeOpensAPageInItsLanguage) {
    // A set is used because the same code can appear in several lists and needs checking only
    // once. At least ten distinct codes must be found, so the loop cannot pass on an almost empty
    // catalogue.
    QSet<QString> codes;
    for (const int index : {0, 1, 2, 3, 15000}) {
        const DocVidContent content = fetch(index);
        for (const auto& items : {content.documents, content.videos}) {
            for (const DocVidItem& item : items) codes.insert(item.link);
        }
        for (const auto& [key, entry] : content.entries) codes.insert(entry.link);
    }
    ASSERT_GE(codes.size(), 10);
    for (const QString& code : codes) {
        for (const QString& language : languages) expectLinkOpensAPage(code, language);
    }
    // An unknown code gives a 404, not a redirect.
    EXPECT_EQ(httpGet(host->endpoints().link(QStringLiteral("yok_boyle_bir_kod"), QStringLiteral("tr"))).status, 404);
}

TEST_F(HostContentTest, WebDocumentsAndHomePage) {
    for (const QUrl& url : {host->endpoints().webDocs(), host->baseUrl()}) {
        const testing::HttpResponse page = httpGet(url);
        EXPECT_EQ(page.status, 200) << url.toString().toStdString();
        EXPECT_TRUE(page.contentType.startsWith("text/html"));
    }
    // The folder without its trailing slash is redirected permanently, with a Location equal to
    // the encoded web documents URL.
    const testing::HttpResponse folder = httpGet(host->url(QStringLiteral("docs2")));
    EXPECT_EQ(folder.status, 301);
    EXPECT_EQ(folder.location, host->endpoints().webDocs().toEncoded());
}

TEST_F(HostContentTest, UnknownOrMalformedListIndex) {
    // An index with no list yields empty content, not a failure.
    const DocVidContent none = fetch(7);
    EXPECT_TRUE(none.documents.empty());
    EXPECT_TRUE(none.entries.empty());
    try {
        // Asked directly with a path-like index, the host answers 400, which postForm reports as a
        // NetworkException.
        runTask(api.postForm(host->endpoints().docVid(), {{QStringLiteral("ind"), QStringLiteral("../0")}}));
        ADD_FAILURE() << "a malformed index was answered";
    } catch (const NetworkException& failure) {
        EXPECT_EQ(failure.message(), QStringLiteral("HTTP 400"));
    }
}

TEST_F(HostContentTest, TraversalIsRefusedAndNothingOutsideIsRead) {
    const quint16 port = static_cast<quint16>(host->baseUrl().port());
    ASSERT_EQ(testing::rawGet(port, "/docs2/").first, 200);  // the probe itself works
    // Each target must be a 404 whose body holds no text of the manifest, the build file or a
    // passwd file. The list also covers a dot segment that stays inside docs2, and content files
    // requested by their direct paths.
    const QList<QByteArray> targets = {
        "/../manifest.json",
        "/docs2/../../manifest.json",
        "/%2e%2e/manifest.json",
        "/%2E%2E%2Fmanifest.json",
        "/docs2/%2e%2e/%2e%2e/manifest.json",
        "/setup\\..\\..\\manifest.json",
        "/setup%5c..%5c..%5cmanifest.json",
        "/setup/..%5C..%5Cmanifest.json",
        "/libs/../../../CMakeLists.txt",
        "/libs/%2e%2e/CMakeLists.txt",
        "/docs2/./index.html",
        "/%2e%2e/%2e%2e/%2e%2e/%2e%2e/%2e%2e/%2e%2e/etc/passwd",
        "/C:/Windows/win.ini",
        "/user/desktop_bin/link.php/../../../manifest.json",
        "/manifest.json",
        "/docvid/0.txt",
    };
    for (const QByteArray& target : targets) {
        const auto [status, body] = testing::rawGet(port, target);
        EXPECT_EQ(status, 404) << target.toStdString();
        EXPECT_FALSE(body.contains("dosya_dizin")) << target.toStdString();
        EXPECT_FALSE(body.contains("cmake_minimum_required")) << target.toStdString();
        EXPECT_FALSE(body.contains("root:")) << target.toStdString();
    }
}

TEST_F(HostContentTest, ListedLibraryFilesAreServed) {
    // The manifest is requested with form fields. Its folder and the file names under lib_c and
    // lib_pyth give the addresses to fetch, and at() throws if either key is absent.
    const nlohmann::ordered_json manifest = runTask(api.postJson(
        host->endpoints().getLibs(),
        {{QStringLiteral("kod"), QStringLiteral("12345678")}, {QStringLiteral("urun_id"), QStringLiteral("1")},
         {QStringLiteral("surumID"), QStringLiteral("x64")}}));
    const QString folder = stringField(manifest, "dosya_dizin").value_or(QString());
    QStringList files;
    for (const char* key : {"lib_c", "lib_pyth"}) {
        for (const auto& file : manifest.at(key)) files << QString::fromStdString(file.get<std::string>());
    }
    // An empty list skips the test rather than passing it, so the report shows that nothing was
    // checked.
    if (files.isEmpty()) GTEST_SKIP() << "the manifest lists no library files yet";
    for (const QString& file : files) {
        const QByteArray bytes = runTask(api.getBytes(host->endpoints().libraryFile(folder, file)));
        EXPECT_FALSE(bytes.isEmpty()) << file.toStdString();
    }
}

}  // namespace
}  // namespace corvane
