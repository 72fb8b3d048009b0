#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

struct evp_pkey_st;

namespace corvane {

// An RSA public key as read from a PEM SubjectPublicKeyInfo: unsigned big-endian bytes.
struct RsaPublicKey {
    std::vector<std::uint8_t> modulus;
    std::vector<std::uint8_t> exponent;
};

// Checks the service host's RSASSA-PKCS1-v1_5 / SHA-256 signatures with one public key.
// OpenSSL does the arithmetic and the padding; this class only reads the key and compares
// the recovered DigestInfo.
class SignatureVerifier {
public:
    // Throws std::invalid_argument when the text is not an RSA SubjectPublicKeyInfo PEM.
    static RsaPublicKey parsePublicKeyPem(std::string_view pem);
    static SignatureVerifier fromPem(std::string_view pem);

    // Never throws: malformed Base64, a wrong length or a bad padding all give false.
    bool verify(std::string_view message, std::string_view signatureBase64) const noexcept;

private:
    explicit SignatureVerifier(std::shared_ptr<evp_pkey_st> key) : m_key(std::move(key)) {}
    std::shared_ptr<evp_pkey_st> m_key;
};

}  // namespace corvane
