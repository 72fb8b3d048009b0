#include "core/net/library_service.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdint>
#include <utility>

#include "core/config/manifest_public_key.h"
#include "core/net/secure_random.h"

namespace corvane {
namespace {

using Json = nlohmann::ordered_json;

// Request codes have exactly eight digits and never start with 0.
constexpr std::uint64_t requestCodeBase = 10'000'000;
constexpr std::uint64_t requestCodeRange = 90'000'000;
// The product number of the launcher, sent with every request and signed back.
const QString productNumber = QStringLiteral("1");
// How far the host's clock may be from ours, inclusive. Bounds how long a captured reply
// could be replayed, while tolerating ordinary clock drift.
constexpr std::int64_t clockToleranceSeconds = 60;

const QString invalidPathReason = QStringLiteral("geçersiz yol");

// A signed 64-bit integer written in decimal, or in hexadecimal after "0x", with an optional
// sign and white space around it. Anything else, or a value beyond 64 bits, gives nothing.
std::optional<std::int64_t> parseInteger(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (at < trimmed.size() && (trimmed[at] == QLatin1Char('+') || trimmed[at] == QLatin1Char('-'))) {
        negative = trimmed[at] == QLatin1Char('-');
        ++at;
    }
    std::uint64_t base = 10;
    if (at + 1 < trimmed.size() && trimmed[at] == QLatin1Char('0') &&
        (trimmed[at + 1] == QLatin1Char('x') || trimmed[at + 1] == QLatin1Char('X'))) {
        base = 16;
        at += 2;
    }
    if (at == trimmed.size()) return std::nullopt;
    // The magnitude may reach 2^63 only for the most negative value.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    std::uint64_t magnitude = 0;
    for (; at < trimmed.size(); ++at) {
        const char16_t c = trimmed[at].unicode();
        std::uint64_t digit = base;
        if (c >= u'0' && c <= u'9') digit = c - u'0';
        else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
        if (digit >= base) return std::nullopt;
        if (magnitude > (limit - digit) / base) return std::nullopt;
        magnitude = magnitude * base + digit;
    }
    if (!negative) return static_cast<std::int64_t>(magnitude);
    return magnitude == (std::uint64_t{1} << 63) ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
}

std::int64_t secondsSinceEpoch(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    return duration_cast<microseconds>(time.time_since_epoch()).count() / 1'000'000;
}

QString fileSystemFailure(const QString& what, const QString& path, const QString& detail = {}) {
    QString text = QStringLiteral("FileSystemException: ") + what + QStringLiteral(": ") + QDir::toNativeSeparators(path);
    if (!detail.isEmpty()) text += QStringLiteral(" (") + detail + QLatin1Char(')');
    return text;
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
    fields.emplace_back(QStringLiteral("urun_id"), productNumber);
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
    const auto success = reply.find("o");
    if (success == reply.end() || !isServerOk(*success)) {
        throw ManifestException(ManifestError::rejected, ServerMessage::fromReply(reply));
    }

    const QString timestamp = stringField(reply, "timestamp").value_or(QString());
    const std::optional<std::int64_t> sent = parseInteger(timestamp);
    if (!sent) throw ManifestException(ManifestError::clock);
    const std::int64_t now = secondsSinceEpoch(m_clock());
    if (*sent < now - clockToleranceSeconds || *sent > now + clockToleranceSeconds) {
        throw ManifestException(ManifestError::clock);
    }

    QString setupVersion = stringField(reply, "setupver").value_or(QString());
    QString setupUrl = stringField(reply, "setupdizin").value_or(QString());
    QString setupHash = stringField(reply, "setuphash").value_or(QString());
    // The timestamp exactly as received: the host signed its text, not our reading of it.
    const QString message = signedMessage(code, setupHash, setupUrl, setupVersion, timestamp);
    if (stringField(reply, "message").value_or(QString()) != message) {
        throw ManifestException(ManifestError::mismatch);
    }
    const std::string signature = stringField(reply, "enc").value_or(QString()).toStdString();
    if (!m_verifier.verify(message.toStdString(), signature)) throw ManifestException(ManifestError::signature);

    return LibraryManifest::fromReply(reply, std::move(setupVersion), std::move(setupUrl), std::move(setupHash));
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
    const QChar colon = QLatin1Char(':');
    return code + colon + timestamp + colon + productNumber + colon + setupVersion + colon + setupUrl + colon +
           setupHash;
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
