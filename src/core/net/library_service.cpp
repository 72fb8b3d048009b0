#include "core/net/library_service.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdint>
#include <utility>

#include "core/config/manifest_public_key.h"
#include "core/net/manifest_acceptance.h"
#include "core/net/secure_random.h"

namespace corvane {
namespace {

using Json = nlohmann::ordered_json;

// Request codes have exactly eight digits and never start with 0.
constexpr std::uint64_t requestCodeBase = 10'000'000;
constexpr std::uint64_t requestCodeRange = 90'000'000;
const QString invalidPathReason = QStringLiteral("geçersiz yol");

QString fileSystemFailure(const QString& what, const QString& path, const QString& detail = {}) {
    QString text = QStringLiteral("FileSystemException: ") + what + QStringLiteral(": ") + QDir::toNativeSeparators(path);
    if (!detail.isEmpty()) text += QStringLiteral(" (") + detail + QLatin1Char(')');
    return text;
}

// Whether any existing part of `target` below `root` (the folder itself not included) is a
// symbolic link or, on Windows, a junction. Creating folders and writing files follow such
// links, so a link inside the learner's folder would carry the write to wherever it points.
// Both paths are absolute and normalised, `target` strictly inside `root`.
bool leadsThroughLink(const QString& root, const QString& target) {
    const QString base = QDir::fromNativeSeparators(root);
    const QStringList segments =
        QDir(base).relativeFilePath(QDir::fromNativeSeparators(target)).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = base;
    for (const QString& segment : segments) {
        path += QLatin1Char('/') + segment;
        const QFileInfo info(path);
        if (info.isSymbolicLink() || info.isJunction()) return true;
        if (!info.exists()) return false;  // nothing below a missing part exists either
    }
    return false;
}

// Creates the file's folder with its ancestors and writes the bytes through a temporary
// file that replaces the target only once everything is on disk, so a failed write never
// leaves a half file or spoils an older one. The failure's text form, or nothing.
std::optional<QString> writeFile(const QString& target, const QByteArray& bytes) {
    const QString path = QDir::fromNativeSeparators(target);
    const QString folder = QFileInfo(path).path();
    if (!QDir().mkpath(folder)) return fileSystemFailure(QStringLiteral("klasör oluşturulamadı"), folder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return fileSystemFailure(QStringLiteral("dosya oluşturulamadı"), path, file.errorString());
    }
    if (file.write(bytes) != bytes.size()) {
        const QString detail = file.errorString();
        file.cancelWriting();
        return fileSystemFailure(QStringLiteral("dosya yazılamadı"), path, detail);
    }
    // commit() flushes, syncs the data to the disk and renames over the target.
    if (!file.commit()) return fileSystemFailure(QStringLiteral("dosya yazılamadı"), path, file.errorString());
    return std::nullopt;
}

}  // namespace

LibraryServiceOptions LibraryServiceOptions::defaults() {
    LibraryServiceOptions options;
    options.publicKeyPem = std::string(manifestPublicKeyPem);
    options.randomBelow = secureRandomBelow;
    options.clock = [] { return std::chrono::system_clock::now(); };
    options.detectArch = [] { return cpu_arch::detect(); };
    return options;
}

LibraryService::LibraryService(ApiClient& api, LibraryServiceOptions options)
    : m_api(api),
      m_endpoints(std::move(options.endpoints)),
      m_verifier(SignatureVerifier::fromPem(options.publicKeyPem)),
      m_randomBelow(std::move(options.randomBelow)),
      m_clock(std::move(options.clock)),
      m_detectArch(std::move(options.detectArch)) {}

QCoro::Task<LibraryManifest> LibraryService::fetchManifest() {
    const QString code = QString::number(requestCodeBase + m_randomBelow(requestCodeRange));
    const CpuArch arch = m_detectArch();
    // Built before the co_await: GCC 12 miscompiles braced lists inside coroutine awaits.
    FormFields fields;
    fields.emplace_back(QStringLiteral("kod"), code);
    fields.emplace_back(QStringLiteral("urun_id"), QString::fromLatin1(manifestProductNumber));
    fields.emplace_back(QStringLiteral("surumID"), QString::fromLatin1(cpu_arch::surumID(arch)));
    Json reply;
    try {
        reply = co_await m_api.postJson(m_endpoints.getLibs(), std::move(fields));
    } catch (const NetworkException&) {
        throw ManifestException(ManifestError::network);
    }
    co_return acceptReply(reply, code);
}

LibraryManifest LibraryService::acceptReply(const Json& reply, const QString& code) const {
    return acceptManifestReply(reply, code, m_verifier, m_clock());
}

QCoro::Task<DownloadReport> LibraryService::download(LibraryManifest manifest, LibraryLanguages languages,
                                                     QString folder, DownloadProgress onProgress) {
    const QStringList files = manifest.filesFor(languages);
    const int total = static_cast<int>(files.size());
    const QString root = path_rules::absolute(folder, QDir::currentPath(), nativePathStyle);
    DownloadReport report;
    for (int i = 0; i < total; ++i) {
        const QString file = files[i];
        if (onProgress) onProgress(i, total);
        const std::optional<QString> target = safeJoin(root, file);
        if (!target) {
            report.recordFailure(file, invalidPathReason);
            continue;
        }
        QByteArray bytes;
        try {
            bytes = co_await m_api.getBytes(m_endpoints.libraryFile(manifest.fileFolder, file));
        } catch (const NetworkException& failure) {
            report.recordFailure(file, failure.toString());
            continue;
        }
        // Checked just before writing, the latest moment this loop has: a link planted while
        // the file was on its way is refused too.
        if (leadsThroughLink(root, *target)) {
            report.recordFailure(file, invalidPathReason);
            continue;
        }
        if (const std::optional<QString> failure = writeFile(*target, bytes)) {
            report.recordFailure(file, *failure);
            continue;
        }
        report.downloaded.append(file);
    }
    if (onProgress) onProgress(total, total);
    co_return report;
}

QString LibraryService::signedMessage(const QString& code, const QString& setupHash, const QString& setupUrl,
                                      const QString& setupVersion, const QString& timestamp) {
    return signedManifestMessage(code, setupHash, setupUrl, setupVersion, timestamp);
}

std::optional<QString> LibraryService::safeJoin(const QString& root, const QString& relative, PathStyle style) {
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty()) return std::nullopt;
    if (path.startsWith(QLatin1Char('/'))) return std::nullopt;
    // Drives ("C:\x.dll", "C:x") and alternate data streams ("a.h:evil") alike.
    if (path.contains(QLatin1Char(':'))) return std::nullopt;
    const QString base = path_rules::normalize(root, style);
    const QString target = path_rules::normalize(base + path_rules::separator(style) + path, style);
    if (!path_rules::isStrictlyInside(target, base, style)) return std::nullopt;
    return target;
}

}  // namespace corvane
