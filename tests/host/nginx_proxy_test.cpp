// The school deployment: nginx from Debian's packages, with the shipped configuration
// (host/deploy/nginx.conf), in front of a corvane-host child, all on loopback. The launcher's
// client talks HTTPS to nginx only: the signed manifest, the documents lists with their
// pictures, the library files and the installer all come through it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#include <iostream>
#include <memory>
#include <stdexcept>

#include "core/net/api_client.h"
#include "core/net/docvid_service.h"
#include "core/net/library_service.h"
#include "support/host_process.h"
#include "support/throwaway_ca.h"

namespace corvane {
namespace {

using testing::HostProcess;
using testing::runTask;

// Pictures fetched through the proxy must begin with these bytes.
const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);

quint16 freePort() {
    QTcpServer probe;
    // Port 0 lets the system pick a free loopback port; the probe closes when it goes out of
    // scope, leaving that port for the caller to bind.
    if (!probe.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("no free loopback port");
    return probe.serverPort();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as a failure, the same as a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

// Where the shipped configuration says "site:", the values of this test's machine.
struct Site {
    quint16 httpPort;
    quint16 httpsPort;
    quint16 hostPort;
    QString certificate;
    QString key;
    QString publicFolder;
};

// The shipped configuration with every line marked "site:" set for `site`. Throws when a
// marked line is one this test does not know, so no site line goes untested.
QByteArray configuredFor(const QByteArray& shipped, const Site& site) {
    // Captures the directive and everything before the semicolon that precedes "# site:", e.g. "
    // listen 443 ssl; # site:" gives "listen" and "443 ssl".
    static const QRegularExpression marked(QStringLiteral("^\\s*(\\S+)\\s+(.*);\\s*# site:"));
    QStringList lines;
    // Splitting and joining on the same character keeps every unmarked line byte for byte, blank
    // lines included.
    for (const QString& line : QString::fromUtf8(shipped).split(QLatin1Char('\n'))) {
        const auto match = marked.match(line);
        if (!match.hasMatch()) {
            lines << line;
            continue;
        }
        const QString directive = match.captured(1);
        const QString value = match.captured(2);
        if (directive == QLatin1String("listen") && value.startsWith(QLatin1String("[::]"))) continue;  // IPv4 here
        if (directive == QLatin1String("listen") && value == QLatin1String("80")) {
            lines << QStringLiteral("listen 127.0.0.1:%1;").arg(site.httpPort);
        } else if (directive == QLatin1String("listen") && value == QLatin1String("443 ssl")) {
            lines << QStringLiteral("listen 127.0.0.1:%1 ssl;").arg(site.httpsPort);
        } else if (directive == QLatin1String("server") && value == QLatin1String("127.0.0.1:8765")) {
            lines << QStringLiteral("server 127.0.0.1:%1;").arg(site.hostPort);
        } else if (directive == QLatin1String("ssl_certificate")) {
            lines << QStringLiteral("ssl_certificate %1;").arg(site.certificate);
        } else if (directive == QLatin1String("ssl_certificate_key")) {
            lines << QStringLiteral("ssl_certificate_key %1;").arg(site.key);
        } else if (directive == QLatin1String("root")) {
            lines << QStringLiteral("root %1;").arg(site.publicFolder);
        } else if (directive == QLatin1String("server_name")) {
            lines << line;  // any name: these are the only servers on their ports
        } else {
            throw std::runtime_error("a site line this test does not set: " + line.toStdString());
        }
    }
    // Lines that went through the rewriting lose their indentation and their "# site:" marker;
    // nginx does not depend on either.
    return lines.join(QLatin1Char('\n')).toUtf8();
}

// nginx as a child process, with its files in a folder of its own; stopped when this goes.
class NginxProcess {
public:
    // Writes the adjusted site as corvane.conf and a minimal nginx.conf that includes it, starts
    // nginx in the foreground, then waits until it accepts connections on httpsPort.
    NginxProcess(const QByteArray& siteConfiguration, quint16 httpsPort) {
        if (!m_folder.isValid()) throw std::runtime_error("no folder for nginx");
        const QDir folder(m_folder.path());
        writeFile(folder.filePath(QStringLiteral("corvane.conf")), siteConfiguration);
        // A root master hands its workers to "nobody" unless told otherwise; they must be
        // able to write the temporary files in this folder.
        const QByteArray user = ::geteuid() == 0 ? "user root;\n" : "";
        // Included only when the system file exists, so the configuration still loads on a machine
        // without it.
        const QByteArray mimeTypes =
            QFile::exists(QStringLiteral("/etc/nginx/mime.types")) ? "    include /etc/nginx/mime.types;\n" : "";
        // The pid file, logs and temporary paths are relative and so resolve against the -p
        // prefix, the private folder; "daemon off" keeps nginx as the process QProcess started and
        // tracks.
        writeFile(folder.filePath(QStringLiteral("nginx.conf")),
                  user + "daemon off;\nworker_processes 1;\npid nginx.pid;\nerror_log error.log info;\n"
                         "events { worker_connections 256; }\nhttp {\n" +
                      mimeTypes +
                      "    access_log access.log;\n"
                      "    client_body_temp_path client_body;\n    proxy_temp_path proxy;\n"
                      "    fastcgi_temp_path fastcgi;\n    uwsgi_temp_path uwsgi;\n    scgi_temp_path scgi;\n"
                      "    include corvane.conf;\n}\n");
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // "-e" names the error log nginx uses before its configuration is read, so startup errors
        // also land in the file errorLog() reads.
        m_process.start(QStringLiteral(CORVANE_NGINX_EXECUTABLE),
                        {"-p", m_folder.path() + QLatin1Char('/'), "-e", folder.filePath(QStringLiteral("error.log")),
                         "-c", folder.filePath(QStringLiteral("nginx.conf"))});
        // A started process is not yet a listening server, hence the probing below.
        if (!m_process.waitForStarted(10000)) throw std::runtime_error("nginx did not start");
        // Ready once its HTTPS port takes connections; bounded to 10 s.
        for (int attempt = 0; attempt < 100; ++attempt) {
            QTcpSocket probe;
            probe.connectToHost(QStringLiteral("127.0.0.1"), httpsPort);
            if (probe.waitForConnected(100)) return;
            // If nginx has already exited, polling stops and the throw below reports its output
            // and error log.
            if (m_process.state() != QProcess::Running) break;
            QThread::msleep(100);
        }
        throw std::runtime_error("nginx is not listening: " + m_process.readAll().toStdString() +
                                 errorLog().toStdString());
    }
    // terminate() asks nginx to stop; after 10 s it is killed, and the last wait reaps it.
    ~NginxProcess() {
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Exactly one owner stops the process and removes its folder.
    NginxProcess(const NginxProcess&) = delete;
    NginxProcess& operator=(const NginxProcess&) = delete;

    QByteArray errorLog() const {
        QFile log(QDir(m_folder.path()).filePath(QStringLiteral("error.log")));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

private:
    // Declared before m_process, so it is destroyed after it and the folder is removed only once
    // nginx is gone.
    QTemporaryDir m_folder;
    QProcess m_process;
};

// Launcher → HTTPS → nginx → corvane-host, built once for the tests of this suite.
class NginxProxyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ca = new testing::ThrowAwayCa();
        // The HTTPS port is chosen before the host starts because the host must be told its public
        // URL, so the setup and picture URLs it hands out point at nginx rather than at its own
        // port.
        const quint16 httpsPort = freePort();
        baseUrl = QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(httpsPort));
        // Every connection reaches the host from nginx; nginx limits each client instead.
        host = new HostProcess({"--per-address", "0", "--public-url", baseUrl.toString()});
        // The site uses the host's real port as nginx's upstream and a separate free port for
        // plain HTTP.
        const Site site{freePort(),
                        httpsPort,
                        static_cast<quint16>(host->baseUrl().port()),
                        ca->hostCertificate(),
                        ca->hostKey(),
                        QStringLiteral(CORVANE_HOST_CONTENT "/public")};
        nginx = new NginxProcess(configuredFor(readFile(QStringLiteral(CORVANE_NGINX_SITE_CONF)), site), httpsPort);
    }
    // Stops nginx before the host it forwards to, then drops the CA whose certificate and key
    // files nginx was pointed at.
    static void TearDownTestSuite() {
        delete nginx;
        delete host;
        delete ca;
        nginx = nullptr;
        host = nullptr;
        ca = nullptr;
    }
    void TearDown() override {
        // Prints nginx's error log to stderr only for failed tests.
        if (HasFailure()) std::cerr << "nginx error log:\n" << nginx->errorLog().toStdString();
    }

    static LibraryService libraryThroughProxy(ApiClient& api) {
        LibraryServiceOptions options = LibraryServiceOptions::defaults();
        // Endpoints(baseUrl) sends every service request to nginx instead of to the host's own
        // port.
        options.endpoints = Endpoints(baseUrl);
        return LibraryService(api, options);
    }

    static testing::ThrowAwayCa* ca;
    static HostProcess* host;
    static NginxProcess* nginx;
    static QUrl baseUrl;
    // Built from the throwaway CA's certificate for each test; the HTTPS calls to nginx depend on
    // it.
    const testing::TrustedCa trust{ca->caCertificate()};
    ApiClient api;
};

testing::ThrowAwayCa* NginxProxyTest::ca = nullptr;
HostProcess* NginxProxyTest::host = nullptr;
NginxProcess* NginxProxyTest::nginx = nullptr;
QUrl NginxProxyTest::baseUrl;

TEST_F(NginxProxyTest, SignedManifestComesThroughAndNamesTheProxysAddress) {
    LibraryService library = libraryThroughProxy(api);
    const LibraryManifest manifest = runTask(library.fetchManifest());
    EXPECT_FALSE(manifest.cppFiles.isEmpty());
    EXPECT_FALSE(manifest.pythonFiles.isEmpty());
    // Follows from the --public-url given to the host in SetUpTestSuite.
    EXPECT_TRUE(manifest.setupUrl.startsWith(baseUrl.toString())) << manifest.setupUrl.toStdString();
    EXPECT_EQ(api.status().value(), ConnectionStatus::Value::ok);
}

TEST_F(NginxProxyTest, DocumentsListsAndTheirPicturesComeThrough) {
    const Endpoints endpoints(baseUrl);
    // Each of the indexes 0 to 3 must yield documents, videos and a showcase picture that
    // downloads through the proxy.
    for (const int index : {0, 1, 2, 3}) {
        SCOPED_TRACE(index);
        const DocVidContent content = runTask(DocVidService(api, endpoints).fetch(index));
        EXPECT_FALSE(content.documents.empty());
        EXPECT_FALSE(content.videos.empty());
        const QString picture = content.showcase(QStringLiteral("tr")).value_or(QString());
        ASSERT_TRUE(picture.startsWith(baseUrl.toString())) << picture.toStdString();
        EXPECT_TRUE(runTask(api.getBytes(QUrl(picture))).startsWith(pngSignature));
    }
    EXPECT_FALSE(runTask(DocVidService(api, endpoints).fetch(15000)).entries.empty());  // the setup guides
    EXPECT_TRUE(runTask(api.getBytes(endpoints.webDocs())).contains("<html"));
}

TEST_F(NginxProxyTest, LibraryFilesAndTheInstallerDownloadThrough) {
    LibraryService library = libraryThroughProxy(api);
    const LibraryManifest manifest = runTask(library.fetchManifest());
    QTemporaryDir project;
    ASSERT_TRUE(project.isValid());
    // The same selection {true, true} is passed to download and filesFor, so each file checked
    // below is one the download was asked to write.
    const DownloadReport report = runTask(library.download(manifest, {true, true}, project.path(), {}));
    EXPECT_TRUE(report.ok());
    for (const QString& file : manifest.filesFor({true, true})) {
        // Each downloaded file must equal, byte for byte, its source in the learner folder beside
        // the host content.
        EXPECT_EQ(readFile(QDir(project.path()).filePath(file)),
                  readFile(QStringLiteral(CORVANE_HOST_CONTENT "/../../learner/") + file))
            << file.toStdString();
    }

    QCryptographicHash installer(QCryptographicHash::Sha256);
    // The installer is hashed chunk by chunk as it arrives; its hex SHA-256 must match the
    // setupHash the signed manifest named.
    runTask(api.download(QUrl(manifest.setupUrl), [&](const QByteArray& chunk, qint64, std::optional<qint64>) {
        installer.addData(chunk);
    }));
    EXPECT_EQ(QString::fromLatin1(installer.result().toHex()), manifest.setupHash);
}

}  // namespace
}  // namespace corvane
