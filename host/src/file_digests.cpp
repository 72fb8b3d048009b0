/*
 * Computes lower-case hexadecimal SHA-256 digests with OpenSSL's EVP interface, either of bytes in
 * memory or of a file read in 64 KiB blocks. The context lives in a unique_ptr freed by
 * EVP_MD_CTX_free, so it is released on every throw. FileDigests::sha256Of looks up its cache
 * under the mutex and hashes outside it, so a large file does not hold up other lookups, then
 * stores the digest with the size and modification time it was compared against.
 */
#include "file_digests.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace corvane::host {
namespace {

using DigestContext = std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)>;

DigestContext newSha256() {
    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("cannot start a SHA-256 digest");
    }
    return context;
}

std::string finishHex(EVP_MD_CTX* context) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, digest.data(), &length) != 1) {
        throw std::runtime_error("cannot finish a SHA-256 digest");
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // Each byte gives two digits, high nibble first: 0xA7 becomes "a" then "7", so a 32-byte
        // SHA-256 gives 64 characters.
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0x0F];
    }
    return text;
}

std::string sha256OfFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw std::runtime_error("cannot read " + file.string());
    DigestContext context = newSha256();
    std::array<char, 64 * 1024> buffer{};
    // The last short block sets eofbit and failbit and ends the loop, but gcount still counts its
    // bytes, so they are hashed before leaving.
    while (stream) {
        stream.read(buffer.data(), buffer.size());
        if (stream.gcount() > 0) EVP_DigestUpdate(context.get(), buffer.data(), stream.gcount());
    }
    // Reaching the end of the file is the normal way out; only badbit means the read itself
    // failed.
    if (stream.bad()) throw std::runtime_error("cannot read " + file.string());
    return finishHex(context.get());
}

}  // namespace

std::string FileDigests::sha256Of(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    const auto modified = std::filesystem::last_write_time(file, error);
    if (error) throw std::runtime_error("cannot read " + file.string() + ": " + error.message());
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_entries.find(file);
        if (it != m_entries.end() && it->second.size == size && it->second.modified == modified) {
            return it->second.digest;
        }
    }
    // Two threads missing the cache for one file may both hash it; each stores an entry and the
    // later store replaces the earlier.
    std::string digest = sha256OfFile(file);
    std::lock_guard lock(m_mutex);
    m_entries[file] = Entry{size, modified, digest};
    return digest;
}

std::string sha256Hex(std::string_view bytes) {
    DigestContext context = newSha256();
    EVP_DigestUpdate(context.get(), bytes.data(), bytes.size());
    return finishHex(context.get());
}

}  // namespace corvane::host
