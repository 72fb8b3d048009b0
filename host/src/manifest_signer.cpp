#include "manifest_signer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace corvane::host {

ManifestSigner ManifestSigner::fromPemFile(const std::filesystem::path& file) {
    std::unique_ptr<FILE, int (*)(FILE*)> stream(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!stream) throw std::runtime_error("cannot read the signing key " + file.string());
    std::shared_ptr<evp_pkey_st> key(PEM_read_PrivateKey(stream.get(), nullptr, nullptr, nullptr),
                                     &EVP_PKEY_free);
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) {
        throw std::runtime_error(file.string() + " is not a PEM RSA private key");
    }
    return ManifestSigner(std::move(key));
}

std::string ManifestSigner::sign(std::string_view message) const {
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // RSA keys sign with PKCS#1 v1.5 padding unless told otherwise.
    if (!context ||
        EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, m_key.get()) != 1) {
        throw std::runtime_error("cannot start an RSA-SHA256 signature");
    }
    const auto* data = reinterpret_cast<const unsigned char*>(message.data());
    std::size_t length = 0;
    if (EVP_DigestSign(context.get(), nullptr, &length, data, message.size()) != 1) {
        throw std::runtime_error("cannot size the RSA-SHA256 signature");
    }
    std::vector<unsigned char> signature(length);
    if (EVP_DigestSign(context.get(), signature.data(), &length, data, message.size()) != 1) {
        throw std::runtime_error("cannot make the RSA-SHA256 signature");
    }
    std::string base64(4 * ((length + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()),
                                        signature.data(), static_cast<int>(length));
    base64.resize(static_cast<std::size_t>(written));
    return base64;
}

}  // namespace corvane::host
