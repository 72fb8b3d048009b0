/*
 * Checks RSA signatures of manifest messages against one public key. fromPem strips the PEM armour
 * and decodes the Base64, then walks the DER by hand: outer SEQUENCE, algorithm identifier
 * skipped, BIT STRING, then an RSA SEQUENCE of modulus and exponent. OpenSSL turns those two
 * integers into a key once, and a bad key throws std::invalid_argument at that point. verify
 * hashes the message with SHA-256, recovers the padded block from the signature with the public
 * key, and compares it with a DigestInfo prefix plus that hash. verify never throws; every failure
 * gives false.
 */
#include "core/net/signature_verifier.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "core/net/base64.h"

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One DER element: its tag and a view of its contents.
struct DerElement {
    std::uint8_t tag = 0;
    // A view into the buffer that was read, not a copy: valid only while that buffer lives.
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// The only tags the key parser checks; the algorithm identifier is read without looking at its
// tag.
constexpr std::uint8_t tagInteger = 0x02;
constexpr std::uint8_t tagBitString = 0x03;
constexpr std::uint8_t tagSequence = 0x30;

// Reads the element at `pos` inside [data, data+size) and moves `pos` past it.
std::optional<DerElement> readElement(const std::uint8_t* data, std::size_t size, std::size_t& pos) {
    // Needs at least the tag byte and the first length byte.
    if (pos + 2 > size) return std::nullopt;
    DerElement element;
    element.tag = data[pos++];
    // Short form: a first length byte below 0x80 is the length itself, so 0x20 gives 32 content
    // bytes.
    std::size_t length = data[pos++];
    // Long form: the low seven bits count the big-endian length bytes that follow, so 0x82 0x01
    // 0x0f gives 271. Zero such bytes, more than a size_t holds, or bytes past the end are
    // refused.
    if (length & 0x80) {
        const std::size_t count = length & 0x7F;
        if (count == 0 || count > sizeof(std::size_t) || pos + count > size) return std::nullopt;
        length = 0;
        for (std::size_t i = 0; i < count; ++i) length = (length << 8) | data[pos++];
    }
    // Compared as size - pos so that a huge declared length cannot wrap the sum; pos is at most
    // size here.
    if (length > size - pos) return std::nullopt;
    element.data = data + pos;
    element.size = length;
    // pos now points at the next sibling, so repeated calls walk a SEQUENCE's elements in order.
    pos += length;
    return element;
}

// Like readElement, but also gives nothing for a different tag; pos has still moved past that
// element.
std::optional<DerElement> expect(const std::uint8_t* data, std::size_t size, std::size_t& pos,
                                 std::uint8_t tag) {
    auto element = readElement(data, size, pos);
    if (!element || element->tag != tag) return std::nullopt;
    return element;
}

// A positive INTEGER as unsigned big-endian bytes without leading zeros.
std::optional<Bytes> positiveInteger(const DerElement& element) {
    // A set top bit in the first byte makes a DER INTEGER negative, so it is refused, as is an
    // empty one.
    if (element.size == 0 || (element.data[0] & 0x80)) return std::nullopt;
    const std::uint8_t* begin = element.data;
    const std::uint8_t* end = element.data + element.size;
    while (begin != end && *begin == 0) ++begin;
    // Only zero bytes means the value zero, which is not positive. Otherwise 00 01 00 01 gives 01
    // 00 01.
    if (begin == end) return std::nullopt;
    return Bytes(begin, end);
}

// Keeps every line that does not start with "-----", less a trailing \r, dropping the BEGIN and
// END lines and empty lines.
std::string pemBody(std::string_view pem) {
    std::string body;
    std::size_t start = 0;
    // The <= also reads a last line without a newline; start then passes size and ends the loop.
    while (start <= pem.size()) {
        std::size_t end = pem.find('\n', start);
        if (end == std::string_view::npos) end = pem.size();
        std::string_view line = pem.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && !line.starts_with("-----")) body.append(line);
        start = end + 1;
    }
    return body;
}

std::shared_ptr<EVP_PKEY> makeKey(const RsaPublicKey& key) {
    BIGNUM* n = BN_bin2bn(key.modulus.data(), static_cast<int>(key.modulus.size()), nullptr);
    BIGNUM* e = BN_bin2bn(key.exponent.data(), static_cast<int>(key.exponent.size()), nullptr);
    OSSL_PARAM_BLD* builder = OSSL_PARAM_BLD_new();
    OSSL_PARAM* params = nullptr;
    EVP_PKEY* pkey = nullptr;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    // The chain stops at the first step that fails; everything made so far is freed below in
    // either case.
    const bool ok = n && e && builder && ctx &&
                    OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_N, n) == 1 &&
                    OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_E, e) == 1 &&
                    (params = OSSL_PARAM_BLD_to_param(builder)) != nullptr &&
                    EVP_PKEY_fromdata_init(ctx) == 1 &&
                    EVP_PKEY_fromdata(ctx, &pkey, EVP_PKEY_PUBLIC_KEY, params) == 1;
    EVP_PKEY_CTX_free(ctx);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(builder);
    BN_free(n);
    BN_free(e);
    // A partly made key is released before throwing, so a caller only ever receives a complete
    // one.
    if (!ok) {
        EVP_PKEY_free(pkey);
        throw std::invalid_argument("RSA key rejected by OpenSSL");
    }
    // Shared ownership: the key is freed with EVP_PKEY_free when its last owner goes.
    return std::shared_ptr<EVP_PKEY>(pkey, EVP_PKEY_free);
}

// DER DigestInfo prefixes for SHA-256, with and without the NULL parameter.
constexpr std::array<std::uint8_t, 19> digestInfoWithNull = {
    0x30, 0x31, 0x30, 0x0d, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01,
    0x65, 0x03, 0x04, 0x02, 0x01, 0x05, 0x00, 0x04, 0x20};
// Two bytes shorter than the form with the NULL parameter; verify accepts either.
constexpr std::array<std::uint8_t, 17> digestInfoWithoutNull = {
    0x30, 0x2f, 0x30, 0x0b, 0x06, 0x09, 0x60, 0x86, 0x48,
    0x01, 0x65, 0x03, 0x04, 0x02, 0x01, 0x04, 0x20};

// True only when the block is exactly the prefix followed by the 32-byte digest, for instance 19 +
// 32 = 51 bytes for the form with NULL.
template <std::size_t N>
bool isDigestInfo(const Bytes& recovered, const std::array<std::uint8_t, N>& prefix,
                  const std::uint8_t* digest) {
    return recovered.size() == N + 32 && std::equal(prefix.begin(), prefix.end(), recovered.begin()) &&
           std::memcmp(recovered.data() + N, digest, 32) == 0;
}

// Strips the six ASCII white-space characters from both ends of the signature text before it is
// decoded.
std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

// Each step that does not find what it expects throws std::invalid_argument naming what was
// missing.
RsaPublicKey SignatureVerifier::parsePublicKeyPem(std::string_view pem) {
    const auto der = decodeBase64(pemBody(pem));
    if (!der) throw std::invalid_argument("public key: invalid Base64");
    std::size_t pos = 0;
    const auto outer = expect(der->data(), der->size(), pos, tagSequence);
    if (!outer) throw std::invalid_argument("public key: no outer SEQUENCE");

    // Offsets inside the outer SEQUENCE's contents, not inside the whole buffer.
    std::size_t inner = 0;
    if (!readElement(outer->data, outer->size, inner))  // the algorithm identifier, not examined
        throw std::invalid_argument("public key: no algorithm identifier");
    const auto bits = expect(outer->data, outer->size, inner, tagBitString);
    // A BIT STRING's first content byte counts its unused bits; a key must have none, and the RSA
    // SEQUENCE starts after that byte.
    if (!bits || bits->size < 1 || bits->data[0] != 0)
        throw std::invalid_argument("public key: no BIT STRING");

    std::size_t keyPos = 0;
    // size - 1 cannot wrap, since the check above ensured size is at least 1.
    const auto rsa = expect(bits->data + 1, bits->size - 1, keyPos, tagSequence);
    if (!rsa) throw std::invalid_argument("public key: no RSA SEQUENCE");
    std::size_t fieldPos = 0;
    // Both INTEGERs are read in turn from the same position; anything after the exponent is
    // ignored.
    const auto modulus = expect(rsa->data, rsa->size, fieldPos, tagInteger);
    const auto exponent = expect(rsa->data, rsa->size, fieldPos, tagInteger);
    if (!modulus || !exponent) throw std::invalid_argument("public key: missing INTEGER");

    RsaPublicKey key;
    auto n = positiveInteger(*modulus);
    auto e = positiveInteger(*exponent);
    if (!n || !e) throw std::invalid_argument("public key: INTEGER not positive");
    key.modulus = std::move(*n);
    key.exponent = std::move(*e);
    return key;
}

// Parses, then builds, so a malformed key throws before any verifier exists.
SignatureVerifier SignatureVerifier::fromPem(std::string_view pem) {
    return SignatureVerifier(makeKey(parsePublicKeyPem(pem)));
}

bool SignatureVerifier::verify(std::string_view message, std::string_view signatureBase64) const noexcept {
    const auto signature = decodeBase64(trimmed(signatureBase64));
    // Bad Base64 and a missing key both give false before OpenSSL is used.
    if (!signature || !m_key) return false;
    // RSASSA-PKCS1-v1_5 signatures are exactly as long as the modulus.
    if (signature->size() != static_cast<std::size_t>(EVP_PKEY_get_size(m_key.get()))) return false;

    // SHA-256 always yields 32 bytes, the digest length isDigestInfo compares.
    std::uint8_t digest[32];
    unsigned int digestSize = 0;
    if (EVP_Digest(message.data(), message.size(), digest, &digestSize, EVP_sha256(), nullptr) != 1)
        return false;

    // verify_recover hands back the signer's block with only the padding removed, so the
    // DigestInfo is compared here; this is what lets both prefix forms pass.
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(m_key.get(), nullptr);
    // The recovered block is never longer than the signature, which is already checked to be the
    // modulus size.
    Bytes recovered(signature->size());
    std::size_t recoveredSize = recovered.size();
    const bool ok = ctx && EVP_PKEY_verify_recover_init(ctx) == 1 &&
                    EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
                    EVP_PKEY_verify_recover(ctx, recovered.data(), &recoveredSize, signature->data(),
                                            signature->size()) == 1;
    // Freed before the result is looked at, whichever step failed.
    EVP_PKEY_CTX_free(ctx);
    if (!ok) return false;
    // Shrinks to what was recovered, for instance 51 bytes for SHA-256 with the NULL parameter.
    recovered.resize(recoveredSize);
    return isDigestInfo(recovered, digestInfoWithNull, digest) ||
           isDigestInfo(recovered, digestInfoWithoutNull, digest);
}

}  // namespace corvane
