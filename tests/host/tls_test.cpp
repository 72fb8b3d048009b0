#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/net/api_client.h"
#include "host_process.h"

namespace corvane {
namespace {

using test::runOpenssl;
using test::runTask;

// A certificate authority made for this test alone and a host certificate it signed for
// 127.0.0.1, so no trust store of the machine is involved or changed.
class ThrowAwayCa {
public:
    ThrowAwayCa() {
        const QString ca = path("ca.pem");
        const QString caKey = path("ca.key");
        const QString request = path("host.csr");
        const QString extensions = path("host.ext");
        QFile extensionFile(extensions);
        if (!extensionFile.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the extensions");
        extensionFile.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                            "extendedKeyUsage=serverAuth\n");
        extensionFile.close();
        run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", caKey, "-out", ca, "-days", "1", "-subj",
             "/CN=Corvane Test CA", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
             "keyUsage=critical,keyCertSign,cRLSign"});
        run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", hostKey(), "-out", request, "-subj", "/CN=127.0.0.1"});
        run({"x509", "-req", "-in", request, "-CA", ca, "-CAkey", caKey, "-CAcreateserial", "-out", hostCertificate(),
             "-days", "1", "-extfile", extensions});
    }

    QString caCertificate() const { return path("ca.pem"); }
    QString hostCertificate() const { return path("host.pem"); }
    QString hostKey() const { return path("host.key"); }

private:
    QString path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }
    static void run(const QStringList& arguments) {
        const auto [exitCode, output] = runOpenssl(arguments);
        if (exitCode != 0) throw std::runtime_error("openssl failed: " + output.toStdString());
    }

    QTemporaryDir m_folder;
};

// Trusts one more certificate authority in this process for the life of the object.
class TrustedCa {
public:
    explicit TrustedCa(const QString& certificate) : m_previous(QSslConfiguration::defaultConfiguration()) {
        QSslConfiguration configuration = m_previous;
        configuration.addCaCertificates(certificate);
        QSslConfiguration::setDefaultConfiguration(configuration);
    }
    ~TrustedCa() { QSslConfiguration::setDefaultConfiguration(m_previous); }

private:
    QSslConfiguration m_previous;
};

TEST(HostOverTls, ClientTalksHttpsToAHostItsCaVouchesFor) {
    const ThrowAwayCa ca;
    test::HostProcess host({"--tls-cert", ca.hostCertificate(), "--tls-key", ca.hostKey()});
    ASSERT_EQ(host.baseUrl().scheme(), QStringLiteral("https"));

    {
        ApiClient untrusting;
        EXPECT_THROW(runTask(untrusting.getBytes(host.endpoints().webDocs())), NetworkException);
        EXPECT_EQ(untrusting.status().value(), ConnectionStatus::Value::error);
    }

    const TrustedCa trust(ca.caCertificate());
    ApiClient api;
    EXPECT_TRUE(runTask(api.getBytes(host.endpoints().webDocs())).contains("<html"));
    const nlohmann::ordered_json manifest = runTask(api.postJson(
        host.endpoints().getLibs(),
        {{QStringLiteral("kod"), QStringLiteral("12345678")}, {QStringLiteral("urun_id"), QStringLiteral("1")},
         {QStringLiteral("surumID"), QStringLiteral("arm64")}}));
    EXPECT_TRUE(stringField(manifest, "setupdizin").value_or(QString()).startsWith(QStringLiteral("https://127.0.0.1:")));
    EXPECT_EQ(api.status().value(), ConnectionStatus::Value::ok);
}

}  // namespace
}  // namespace corvane
