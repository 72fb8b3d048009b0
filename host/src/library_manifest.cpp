#include "library_manifest.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace corvane::host {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

std::vector<std::string> textList(const Json& json, const std::string& key) {
    std::vector<std::string> list;
    if (!json.contains(key)) return list;
    if (!json.at(key).is_array()) throw std::runtime_error("\"" + key + "\" must be a list of texts");
    for (const Json& item : json.at(key)) {
        if (!item.is_string()) throw std::runtime_error("\"" + key + "\" must be a list of texts");
        list.push_back(item.get<std::string>());
    }
    return list;
}

std::string textField(const Json& json, const std::string& key) {
    if (!json.contains(key) || !json.at(key).is_string()) {
        throw std::runtime_error("\"" + key + "\" must be a text");
    }
    return json.at(key).get<std::string>();
}

bool isRequestCode(const std::string& code) {
    return code.size() == 8 && code.front() != '0' &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

OrderedJson refusal(const std::string& tr, const std::string& en) {
    OrderedJson reply;
    reply["o"] = false;
    reply["e_tr"] = tr;
    reply["e_en"] = en;
    return reply;
}

// A file the public folder holds, for the installer named by the configuration.
fs::path publicFile(const fs::path& publicFolder, const std::string& relative) {
    const fs::path file = publicFolder / relative;
    std::error_code error;
    if (!fs::is_regular_file(file, error)) throw std::runtime_error("the installer is missing: " + file.string());
    return file;
}

}  // namespace

ManifestConfig ManifestConfig::load(const fs::path& contentFolder, const fs::path& publicFolder) {
    const fs::path file = contentFolder / "manifest.json";
    std::ifstream stream(file);
    if (!stream) throw std::runtime_error("cannot read " + file.string());
    const Json json = Json::parse(stream, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (!json.is_object()) throw std::runtime_error(file.string() + " is not a JSON object");

    ManifestConfig config;
    config.fileFolder = textField(json, "dosya_dizin");
    config.librarySource = json.contains("library_source")
                               ? contentFolder / textField(json, "library_source")
                               : publicFolder / config.fileFolder;
    config.cppFiles = textList(json, "lib_c");
    config.pythonFiles = textList(json, "lib_pyth");
    config.architectures = textList(json, "architectures");
    if (config.architectures.empty()) throw std::runtime_error("\"architectures\" names no architecture");
    if (!json.contains("setup") || !json.at("setup").is_object()) {
        throw std::runtime_error("\"setup\" must be an object");
    }
    const Json& setup = json.at("setup");
    config.setupVersion = textField(setup, "version");
    config.setupFile = textField(setup, "file");
    if (setup.contains("files")) {
        if (!setup.at("files").is_object()) throw std::runtime_error("\"setup.files\" must be an object");
        for (const auto& [architecture, path] : setup.at("files").items()) {
            if (!path.is_string()) throw std::runtime_error("\"setup.files\" values must be texts");
            config.setupFiles[architecture] = path.get<std::string>();
        }
    }
    for (const std::string& architecture : config.architectures) {
        publicFile(publicFolder, config.setupFileFor(architecture));
    }
    return config;
}

const std::string& ManifestConfig::setupFileFor(const std::string& architecture) const {
    const auto it = setupFiles.find(architecture);
    return it != setupFiles.end() ? it->second : setupFile;
}

LibraryManifest::LibraryManifest(fs::path contentFolder, fs::path publicFolder,
                                 std::optional<ManifestSigner> signer)
    : m_contentFolder(std::move(contentFolder)),
      m_publicFolder(std::move(publicFolder)),
      m_signer(std::move(signer)) {}

OrderedJson LibraryManifest::reply(const ManifestRequest& request, const ManifestFaults& faults,
                                   const std::string& publicUrl, std::int64_t now) {
    if (!m_signer) {
        return refusal("Bu sunucunun imzalama anahtarı yok; kütüphane listesi verilemiyor.",
                       "This host has no signing key; the library list cannot be given.");
    }
    if (faults.reject == ManifestFaults::Rejection::withTexts) {
        return refusal("Kütüphane listesi şu anda verilemiyor.", "The library list cannot be given right now.");
    }
    if (faults.reject == ManifestFaults::Rejection::withoutTexts) {
        OrderedJson reply;
        reply["o"] = false;
        return reply;
    }
    if (!isRequestCode(request.code)) {
        return refusal("Geçersiz istek kodu.", "Invalid request code.");
    }
    if (request.product != "1") return refusal("Bilinmeyen ürün.", "Unknown product.");

    const ManifestConfig config = ManifestConfig::load(m_contentFolder, m_publicFolder);
    if (std::find(config.architectures.begin(), config.architectures.end(), request.architecture) ==
        config.architectures.end()) {
        return refusal("Bu işlemci mimarisi için kurulum yok.", "There is no build for this processor architecture.");
    }

    const std::string& setupPath = config.setupFileFor(request.architecture);
    const std::string setupVersion = faults.setupVersion.value_or(config.setupVersion);
    const std::string setupUrl = faults.setupUrl.value_or(publicUrl + encodeUrlPath(setupPath));
    const std::string setupHash = faults.badHash
                                      ? sha256Hex("corvane-host: a file that is not the installer")
                                      : m_digests.sha256Of(publicFile(m_publicFolder, setupPath));
    const std::string timestamp = std::to_string(now + faults.clockSkew);
    const std::string message =
        signedMessage(request.code, timestamp, request.product, setupVersion, setupUrl, setupHash);

    OrderedJson reply;
    reply["o"] = true;
    reply["timestamp"] = timestamp;
    reply["message"] = faults.messageBlank ? message + " " : message;
    reply["enc"] = m_signer->sign(faults.badSignature ? message + "." : message);
    reply["dosya_dizin"] = config.fileFolder;
    reply["lib_c"] = config.cppFiles;
    reply["lib_pyth"] = config.pythonFiles;
    reply["setupver"] = setupVersion;
    reply["setupdizin"] = setupUrl;
    reply["setuphash"] = setupHash;
    return reply;
}

std::string signedMessage(const std::string& code, const std::string& timestamp,
                          const std::string& product, const std::string& setupVersion,
                          const std::string& setupUrl, const std::string& setupHash) {
    return code + ":" + timestamp + ":" + product + ":" + setupVersion + ":" + setupUrl + ":" + setupHash;
}

std::string encodeUrlPath(const std::string& path) {
    std::string encoded;
    for (const unsigned char c : path) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            encoded += static_cast<char>(c);
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            encoded += escape;
        }
    }
    return encoded;
}

}  // namespace corvane::host
