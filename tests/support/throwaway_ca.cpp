/*
 * Runs the openssl command line to create a one-day certificate authority and a host certificate
 * in a temporary folder. TrustedCa adds a certificate authority to Qt's process-wide default TLS
 * configuration and puts the earlier configuration back when it is destroyed.
 */
#include "support/throwaway_ca.h"

#include <QFile>
#include <QStringList>

#include <stdexcept>

#include "support/host_process.h"

namespace corvane::testing {
namespace {

void run(const QStringList& arguments) {
    const auto [exitCode, output] = runOpenssl(arguments);
    // The merged openssl output goes into the exception message, so a failed step shows its own
    // complaint.
    if (exitCode != 0) throw std::runtime_error("openssl failed: " + output.toStdString());
}

}  // namespace

ThrowAwayCa::ThrowAwayCa() {
    const QString ca = path("ca.pem");
    const QString caKey = path("ca.key");
    const QString request = path("host.csr");
    const QString extensions = path("host.ext");
    QFile extensionFile(extensions);
    if (!extensionFile.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the extensions");
    extensionFile.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                        "extendedKeyUsage=serverAuth\n");
    extensionFile.close();
    // The CA must exist before the host request is signed. "-nodes" leaves its key unencrypted so
    // the later step needs no passphrase.
    run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", caKey, "-out", ca, "-days", "1", "-subj",
         "/CN=Corvane Test CA", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
         "keyUsage=critical,keyCertSign,cRLSign"});
    run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", hostKey(), "-out", request, "-subj", "/CN=127.0.0.1"});
    // "-CAcreateserial" writes the serial file next to the CA, inside the temporary folder.
    run({"x509", "-req", "-in", request, "-CA", ca, "-CAkey", caKey, "-CAcreateserial", "-out", hostCertificate(),
         "-days", "1", "-extfile", extensions});
}

// The current default is copied first so the destructor can restore it exactly.
TrustedCa::TrustedCa(const QString& certificate) : m_previous(QSslConfiguration::defaultConfiguration()) {
    QSslConfiguration configuration = m_previous;
    configuration.addCaCertificates(certificate);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

TrustedCa::~TrustedCa() {
    QSslConfiguration::setDefaultConfiguration(m_previous);
}

}  // namespace corvane::testing
