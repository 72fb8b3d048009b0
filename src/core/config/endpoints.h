#pragma once

#include <QString>
#include <QUrl>

namespace corvane {

// Every address the launcher opens or calls on its service host. The build's own table
// (`configured`) uses the base URL chosen at build time; tests build a table for a host they
// started themselves.
class Endpoints {
public:
    // `baseUrl` is the service host's address ending in "/".
    explicit Endpoints(const QUrl& baseUrl);

    // The table of the build settings, parsed once at first use.
    static const Endpoints& configured();
    // The code editor's download page (a build setting), parsed once at first use.
    static const QUrl& vsCodeDownload();

    const QUrl& baseUrl() const { return m_baseUrl; }
    const QUrl& getLibs() const { return m_getLibs; }
    const QUrl& docVid() const { return m_docVid; }
    const QUrl& webDocs() const { return m_webDocs; }

    // The service host's redirect to a document or video, by link code and language code.
    QUrl link(const QString& l, const QString& lang) const;
    // A library file: the folder and the file, each with "\" read as "/" and its leading
    // and trailing slashes dropped, empty parts left out, joined with one "/".
    QUrl libraryFile(const QString& folder, const QString& file) const;

private:
    QUrl m_baseUrl;
    QUrl m_getLibs;
    QUrl m_docVid;
    QUrl m_webDocs;
};

}  // namespace corvane
