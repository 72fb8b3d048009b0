#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct evp_pkey_st;

namespace corvane::host {

// Signs manifest messages with the host's RSA private key: RSASSA-PKCS1-v1_5 over SHA-256,
// the signature in standard Base64, as the launcher checks it with the public half.
class ManifestSigner {
public:
    // Reads a PEM RSA private key; an encrypted one needs the file holding its pass phrase
    // (first line). Never asks on a terminal. Throws std::runtime_error naming what is wrong:
    // an encrypted key without a pass phrase is said to be one, with what to do about it.
    static ManifestSigner fromPemFile(const std::filesystem::path& file,
                                      const std::optional<std::filesystem::path>& passphraseFile = std::nullopt);

    // Safe to call from several threads at once.
    std::string sign(std::string_view message) const;

private:
    explicit ManifestSigner(std::shared_ptr<evp_pkey_st> key) : m_key(std::move(key)) {}
    std::shared_ptr<evp_pkey_st> m_key;
};

// A warning when users other than the file's owner may read or change `file` (a secret),
// else nothing.
std::optional<std::string> exposureWarning(const std::filesystem::path& file);

}  // namespace corvane::host
