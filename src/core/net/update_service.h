#pragma once

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <string>
#include <variant>

#include "core/config/app_version.h"
#include "core/net/api_client.h"
#include "core/net/library_manifest.h"
#include "core/net/library_service.h"

namespace corvane {

// A newer installer the service host offers: its version, its https address, and the
// SHA-256 of its file as 64 lower-case hexadecimal digits.
struct UpdateInfo {
    AppVersion version;
    QUrl url;
    QString sha256;

    friend bool operator==(const UpdateInfo&, const UpdateInfo&) = default;
};

// Why a check gave no answer. `security` covers a manifest that failed its time, echo or
// signature test, and a newer version announced with an unusable address or hash.
enum class UpdateCheckError { network, rejected, security };

struct UpToDate {};
struct UpdateAvailable {
    UpdateInfo info;
};
struct UpdateCheckFailed {
    UpdateCheckError error;
};
using UpdateCheck = std::variant<UpToDate, UpdateAvailable, UpdateCheckFailed>;

// The installer could not be had: `integrity` when the file arrived whole but its hash was
// not the announced one, otherwise the download itself (or writing it) failed.
class UpdateException : public std::exception {
public:
    UpdateException(QString message, bool integrity);

    const QString& message() const { return m_message; }
    bool integrity() const { return m_integrity; }
    // "UpdateException: " followed by the message.
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    bool m_integrity;
    std::string m_what;
};

// Bytes received so far and the length the reply declared (0 when it declared none).
using UpdateProgress = std::function<void(qint64 received, qint64 total)>;

// Whether a newer program exists (from the signed library manifest) and the download of
// its installer, hashed while it streams to disk.
class UpdateService {
public:
    UpdateService(ApiClient& api, LibraryService& libraries);

    // Fetches the manifest and judges it. A refused manifest is UpdateCheckFailed; other
    // failures (programming errors) pass on.
    QCoro::Task<UpdateCheck> check(AppVersion current);

    // The judgement of an accepted manifest: the version is compared before the address
    // and the hash are looked at, so an announced current version is never a failure.
    static UpdateCheck judge(const LibraryManifest& manifest, const AppVersion& current);

    // Downloads the installer into `folder` (made with its ancestors when missing) under
    // installerFileName, replacing a file of that name. Fails with UpdateException and then
    // leaves no file behind. Returns the file's path.
    QCoro::Task<QString> download(UpdateInfo info, QString folder, UpdateProgress onProgress);

    // "Corvane-Setup-2.2.0" and the platform's installer ending: ".exe" on Windows, ".run"
    // on Linux. The address decides what is fetched; this only names the local copy.
    static QString installerFileName(const AppVersion& version);

private:
    ApiClient& m_api;
    LibraryService& m_libraries;
};

}  // namespace corvane
