/*
 * Builds the service host's addresses by appending relative paths to the fully encoded text of the
 * base URL, which is why the base must end in "/". The configured table and the editor download
 * address are function statics made from build-time macros on first use; the preprocessor checks
 * stop the build if either macro is missing.
 */
#include "core/config/endpoints.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/config/form_encoding.h"

#ifndef CORVANE_BASE_URL
#error "CORVANE_BASE_URL is set by the build (CMake cache variable of the same name)"
#endif
#ifndef CORVANE_VSCODE_DOWNLOAD_URL
#error "CORVANE_VSCODE_DOWNLOAD_URL is set by the build (CMake cache variable of the same name)"
#endif

namespace corvane {
namespace {

QUrl below(const QUrl& base, const QString& path) {
    return QUrl(base.toString(QUrl::FullyEncoded) + path);
}

// One part of a library file's path: forward slashes only, none at either end.
QString pathPart(QString text) {
    // Example: "\libs\x\" becomes "/libs/x/", then "libs/x"; doubled slashes inside the text stay.
    static const QRegularExpression outerSlashes(QStringLiteral("^/+|/+$"));
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return text.remove(outerSlashes);
}

}  // namespace

Endpoints::Endpoints(const QUrl& baseUrl)
    : m_baseUrl(baseUrl),
      m_getLibs(below(baseUrl, QStringLiteral("userapi/getlibs"))),
      m_docVid(below(baseUrl, QStringLiteral("user/desktop_bin/docvid.php"))),
      m_webDocs(below(baseUrl, QStringLiteral("docs2/"))) {}

const Endpoints& Endpoints::configured() {
    static const Endpoints endpoints(QUrl(QStringLiteral(CORVANE_BASE_URL)));
    return endpoints;
}

const QUrl& Endpoints::vsCodeDownload() {
    static const QUrl url(QStringLiteral(CORVANE_VSCODE_DOWNLOAD_URL));
    return url;
}

QUrl Endpoints::link(const QString& l, const QString& lang) const {
    // Encoded by hand: QUrl would leave "+", "&" and "=" in a query value as they are.
    const QString query = QStringLiteral("l=") + QString::fromLatin1(formEncode(l)) +
                          QStringLiteral("&lang=") + QString::fromLatin1(formEncode(lang));
    // StrictMode because the query is already percent-encoded and must be taken as it is.
    return QUrl(m_baseUrl.toString(QUrl::FullyEncoded) + QStringLiteral("user/desktop_bin/link.php?") +
                    query,
                QUrl::StrictMode);
}

QUrl Endpoints::libraryFile(const QString& folder, const QString& file) const {
    QStringList parts;
    // An empty folder is skipped, so ("", "a.txt") yields "a.txt" directly under the base, with no
    // leading slash.
    for (const QString& part : {pathPart(folder), pathPart(file)}) {
        if (!part.isEmpty()) parts << part;
    }
    return below(m_baseUrl, parts.join(QLatin1Char('/')));
}

}  // namespace corvane
