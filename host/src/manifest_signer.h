#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct evp_pkey_st;

namespace corvane::host {

// Signs manifest messages with the host's RSA private key: RSASSA-PKCS1-v1_5 over SHA-256,
// the signature in standard Base64, as the launcher checks it with the public half.
class ManifestSigner {
public:
    // Throws std::runtime_error when the file is not a PEM RSA private key.
    static ManifestSigner fromPemFile(const std::filesystem::path& file);

    // Safe to call from several threads at once.
    std::string sign(std::string_view message) const;

private:
    explicit ManifestSigner(std::shared_ptr<evp_pkey_st> key) : m_key(std::move(key)) {}
    std::shared_ptr<evp_pkey_st> m_key;
};

}  // namespace corvane::host
