#include "core/net/update_service.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

#include "core/net/manifest_exception.h"

namespace corvane {
namespace {

const QRegularExpression& sha256Pattern() {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{64}$"));
    return pattern;
}

UpdateCheckError checkErrorFor(ManifestError error) {
    switch (error) {
    case ManifestError::network:
        return UpdateCheckError::network;
    case ManifestError::rejected:
        return UpdateCheckError::rejected;
    case ManifestError::clock:
    case ManifestError::mismatch:
    case ManifestError::signature:
        break;
    }
    return UpdateCheckError::security;
}

// Removes the file if it is there; a file that cannot be removed is left, never reported,
// because the failure that led here is the one the caller must hear about.
void deleteQuietly(const QString& path) {
    if (QFile::exists(path)) QFile::remove(path);
}

// A chunk that could not be written; it cancels the download.
class WriteFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace

UpdateException::UpdateException(QString message, bool integrity)
    : m_message(std::move(message)),
      m_integrity(integrity),
      m_what("UpdateException: " + m_message.toStdString()) {}

UpdateService::UpdateService(ApiClient& api, LibraryService& libraries) : m_api(api), m_libraries(libraries) {}

QCoro::Task<UpdateCheck> UpdateService::check(AppVersion current) {
    // The failure is noted in the handler and returned after it (see download).
    LibraryManifest manifest;
    std::optional<ManifestError> refused;
    try {
        manifest = co_await m_libraries.fetchManifest();
    } catch (const ManifestException& failure) {
        refused = failure.error();
    }
    if (refused) co_return UpdateCheckFailed{checkErrorFor(*refused)};
    co_return judge(manifest, current);
}

UpdateCheck UpdateService::judge(const LibraryManifest& manifest, const AppVersion& current) {
    const std::optional<AppVersion> announced = AppVersion::tryParse(manifest.setupVersion);
    if (!announced) return UpdateCheckFailed{UpdateCheckError::rejected};
    if (announced->compareTo(current) <= 0) return UpToDate{};

    const QString hash = manifest.setupHash.toLower();
    // Tolerant parsing: an address that does not parse is refused below, not thrown.
    const QUrl url(manifest.setupUrl, QUrl::TolerantMode);
    if (url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() &&
        sha256Pattern().match(hash).hasMatch()) {
        return UpdateAvailable{UpdateInfo{*announced, url, hash}};
    }
    return UpdateCheckFailed{UpdateCheckError::security};
}

QString UpdateService::installerFileName(const AppVersion& version) {
#ifdef _WIN32
    const QString ending = QStringLiteral(".exe");
#else
    const QString ending = QStringLiteral(".run");
#endif
    return QStringLiteral("Corvane-Setup-") + version.display() + ending;
}

QCoro::Task<QString> UpdateService::download(UpdateInfo info, QString folder, UpdateProgress onProgress) {
    if (!QDir().mkpath(folder)) {
        throw UpdateException(QStringLiteral("klasör oluşturulamadı: ") + folder, false);
    }
    const QString path = QDir(folder).filePath(installerFileName(info.version));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString reason = file.errorString();
        deleteQuietly(path);
        throw UpdateException(QStringLiteral("dosya açılamadı: ") + reason, false);
    }

    QCryptographicHash digest(QCryptographicHash::Sha256);
    // The failure is noted in the handler and acted on after it: nothing is awaited, thrown
    // or returned from a handler, which GCC's coroutines do not always get right.
    std::optional<QString> transportFailure;
    try {
        co_await m_api.download(info.url, [&](const QByteArray& chunk, qint64 received, std::optional<qint64> total) {
            if (file.write(chunk) != chunk.size()) throw WriteFailure("yazılamadı: " + file.errorString().toStdString());
            digest.addData(chunk);
            if (onProgress) onProgress(received, total.value_or(0));
        });
    } catch (const NetworkException& failure) {
        transportFailure = failure.message();
    }
    if (transportFailure) {
        file.close();
        deleteQuietly(path);
        throw UpdateException(*transportFailure, false);
    }
    // Closing flushes the buffered tail, which can fail too (a full disk).
    const bool flushed = file.flush();
    file.close();
    if (!flushed || file.error() != QFileDevice::NoError) {
        deleteQuietly(path);
        throw UpdateException(QStringLiteral("yazılamadı: ") + file.errorString(), false);
    }

    const QString actual = QString::fromLatin1(digest.result().toHex());
    if (actual != info.sha256) {
        deleteQuietly(path);
        throw UpdateException(QStringLiteral("sha256 uyuşmazlığı"), true);
    }
    co_return path;
}

}  // namespace corvane
