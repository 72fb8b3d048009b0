#pragma once

#include <QSslConfiguration>
#include <QString>
#include <QTemporaryDir>

namespace corvane::testing {

// A certificate authority made for one test alone and a host certificate it signed for
// 127.0.0.1, so no trust store of the machine is involved or changed. Throws
// std::runtime_error when openssl fails.
class ThrowAwayCa {
public:
    ThrowAwayCa();

    QString caCertificate() const { return path("ca.pem"); }
    QString hostCertificate() const { return path("host.pem"); }
    QString hostKey() const { return path("host.key"); }

private:
    QString path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_folder;
};

// Trusts one more certificate authority in this process for the life of the object.
class TrustedCa {
public:
    explicit TrustedCa(const QString& certificate);
    ~TrustedCa();
    TrustedCa(const TrustedCa&) = delete;
    TrustedCa& operator=(const TrustedCa&) = delete;

private:
    QSslConfiguration m_previous;
};

}  // namespace corvane::testing
