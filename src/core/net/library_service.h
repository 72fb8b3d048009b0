#pragma once

#include <QString>

#include <QCoro/QCoroTask>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/config/endpoints.h"
#include "core/net/api_client.h"
#include "core/net/download_report.h"
#include "core/net/library_manifest.h"
#include "core/net/manifest_exception.h"
#include "core/net/signature_verifier.h"
#include "core/platform/cpu_arch.h"
#include "core/platform/path_rules.h"

namespace corvane {

// Called before each library file with (files handled so far, files in the run), and once
// more at the end with (n, n).
using DownloadProgress = std::function<void(int done, int total)>;

// Where the service takes its addresses, key, randomness, time and architecture from. The
// defaults are the build's own and the real machine's; tests replace them.
struct LibraryServiceOptions {
    Endpoints endpoints = Endpoints::configured();
    // The PEM public key that must have signed every manifest.
    std::string publicKeyPem;
    // A uniform integer from 0 to bound - 1, from a cryptographically secure source.
    std::function<std::uint64_t(std::uint64_t bound)> randomBelow;
    std::function<std::chrono::system_clock::time_point()> clock;
    std::function<CpuArch()> detectArch;

    // Everything as the launcher uses it, with the built-in key.
    static LibraryServiceOptions defaults();
};

// The signed library manifest of the service host and the download of the library files
// it lists into a learner's folder. Keeps nothing between calls: every caller gets a fresh
// manifest under a fresh request code.
class LibraryService {
public:
    // Parses the key at once: a malformed key is a broken build and throws
    // std::invalid_argument here, not at the first request.
    explicit LibraryService(ApiClient& api, LibraryServiceOptions options = LibraryServiceOptions::defaults());

    // Asks the host for the manifest for this machine's architecture and accepts it only if
    // it is a success, fresh (±60 s), echoes the message built here and is signed with the
    // built-in key. Fails with ManifestException; programming errors pass unchanged.
    QCoro::Task<LibraryManifest> fetchManifest();

    // The checks of fetchManifest on a reply already received for `code`, in their order.
    LibraryManifest acceptReply(const nlohmann::ordered_json& reply, const QString& code) const;

    // Writes the files of the chosen languages under `folder`, one at a time, in list order.
    // Never fails for one file's sake: each failure is recorded in the report with its
    // reason ("geçersiz yol", "NetworkException: HTTP 404", a file system failure). A path
    // that passes through a symbolic link or junction inside the folder counts as one that
    // leaves it ("geçersiz yol"): nothing is written through a link.
    QCoro::Task<DownloadReport> download(LibraryManifest manifest, LibraryLanguages languages, QString folder,
                                         DownloadProgress onProgress);

    // The text the host signs: code, timestamp, "1", version, address and hash joined by
    // ":" as they are, without escaping.
    static QString signedMessage(const QString& code, const QString& setupHash, const QString& setupUrl,
                                 const QString& setupVersion, const QString& timestamp);

    // The absolute path under `root` for a relative path from a manifest, or absent when the
    // path is empty, absolute, holds a ":" anywhere, or does not end strictly inside `root`.
    // "\" and "/" both separate; the result is normalised in the style's way.
    static std::optional<QString> safeJoin(const QString& root, const QString& relative,
                                           PathStyle style = nativePathStyle);

private:
    ApiClient& m_api;
    Endpoints m_endpoints;
    SignatureVerifier m_verifier;
    std::function<std::uint64_t(std::uint64_t)> m_randomBelow;
    std::function<std::chrono::system_clock::time_point()> m_clock;
    std::function<CpuArch()> m_detectArch;
};

}  // namespace corvane
