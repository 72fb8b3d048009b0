#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fault_plan.h"
#include "file_digests.h"
#include "manifest_signer.h"

namespace corvane::host {

// What the manifest announces, read from "manifest.json" in the content folder on every
// request, so library files can be added without restarting the host.
struct ManifestConfig {
    std::string fileFolder;                    // "dosya_dizin": URL folder of the library files
    std::filesystem::path librarySource;       // where those files lie on disk
    std::vector<std::string> cppFiles;         // "lib_c"
    std::vector<std::string> pythonFiles;      // "lib_pyth"
    std::vector<std::string> architectures;    // accepted "surumID" values
    std::string setupVersion;
    std::string setupFile;                     // installer, relative to the public folder
    std::map<std::string, std::string> setupFiles;  // per architecture, when they differ

    // Throws std::runtime_error naming what is wrong with the file.
    static ManifestConfig load(const std::filesystem::path& contentFolder,
                               const std::filesystem::path& publicFolder);
    const std::string& setupFileFor(const std::string& architecture) const;
};

// One manifest request's form fields.
struct ManifestRequest {
    std::string code;          // "kod": eight digits, the first not 0
    std::string product;       // "urun_id": "1"
    std::string architecture;  // "surumID"
};

// Builds the signed manifest replies.
class LibraryManifest {
public:
    LibraryManifest(std::filesystem::path contentFolder, std::filesystem::path publicFolder,
                    std::optional<ManifestSigner> signer);

    // The reply object: "o", "timestamp", "message", "enc", "dosya_dizin", "lib_c",
    // "lib_pyth", "setupver", "setupdizin", "setuphash"; or "o": false with "e_tr"/"e_en"
    // for a request it refuses, and for every request when the host has no signing key. `now` is seconds since 1970 UTC; `publicUrl` ends in "/".
    // Throws std::runtime_error when the configuration or the installer cannot be read.
    nlohmann::ordered_json reply(const ManifestRequest& request, const ManifestFaults& faults,
                                 const std::string& publicUrl, std::int64_t now);

private:
    std::filesystem::path m_contentFolder;
    std::filesystem::path m_publicFolder;
    std::optional<ManifestSigner> m_signer;
    FileDigests m_digests;
};

// The text the signature covers: code, timestamp, product, version, address and hash,
// joined by ":" without any escaping.
std::string signedMessage(const std::string& code, const std::string& timestamp,
                          const std::string& product, const std::string& setupVersion,
                          const std::string& setupUrl, const std::string& setupHash);

// Percent-encodes a relative URL path, keeping "/" and the unreserved characters.
std::string encodeUrlPath(const std::string& path);

}  // namespace corvane::host
