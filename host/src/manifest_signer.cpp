#include "manifest_signer.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace corvane::host {

namespace {

std::string readPassphrase(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::string line;
    if (!stream || !std::getline(stream, line)) {
        throw std::runtime_error("cannot read the pass phrase file " + file.string());
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Hands OpenSSL the pass phrase given, or none: without this callback it would prompt on the
// terminal, which a host started as a service does not have.
int passphraseCallback(char* buffer, int size, int, void* data) {
    if (!data) return -1;
    const std::string& passphrase = *static_cast<const std::string*>(data);
    if (passphrase.size() > static_cast<std::size_t>(size)) return -1;
    std::memcpy(buffer, passphrase.data(), passphrase.size());
    return static_cast<int>(passphrase.size());
}

bool looksEncrypted(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(stream)), {});
    return text.find("-----BEGIN ENCRYPTED PRIVATE KEY-----") != std::string::npos ||
           text.find("Proc-Type: 4,ENCRYPTED") != std::string::npos;
}

}  // namespace

ManifestSigner ManifestSigner::fromPemFile(const std::filesystem::path& file,
                                           const std::optional<std::filesystem::path>& passphraseFile) {
    std::unique_ptr<FILE, int (*)(FILE*)> stream(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!stream) throw std::runtime_error("cannot read the signing key " + file.string());
    std::optional<std::string> passphrase;
    if (passphraseFile) passphrase = readPassphrase(*passphraseFile);
    std::shared_ptr<evp_pkey_st> key(
        PEM_read_PrivateKey(stream.get(), nullptr, passphraseCallback, passphrase ? &*passphrase : nullptr),
        &EVP_PKEY_free);
    ERR_clear_error();
    if (!key && looksEncrypted(file)) {
        if (passphrase) {
            throw std::runtime_error("the pass phrase in " + passphraseFile->string() +
                                     " does not open the signing key " + file.string());
        }
        throw std::runtime_error("the signing key " + file.string() +
                                 " is encrypted: give its pass phrase with --key-passphrase-file FILE, or "
                                 "store it unencrypted (openssl pkey -in KEY -out PLAIN_KEY; chmod 600 PLAIN_KEY)");
    }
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

std::optional<std::string> exposureWarning(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;  // reading it will say what is wrong
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) == 0) return std::nullopt;
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    return file.string() + " can be read or changed by other users (mode " + mode + "); make it private: chmod 600 " +
           file.string();
}

}  // namespace corvane::host
