/*
 * Tests the RSA signature verifier and the strict Base64 decoder against a signing key made for
 * the test run. testKey() builds one shared key on first use. The tests pass its public PEM to
 * parsePublicKeyPem or fromPem and check signatures made with signBase64, or with signRaw when the
 * test must choose the DigestInfo bytes itself. verify is expected to accept only the exact signed
 * message and a well-formed signature, with surrounding whitespace tolerated, while decodeBase64
 * on its own refuses any whitespace.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>
#include <string>
#include <vector>

#include "core/net/base64.h"
#include "core/net/signature_verifier.h"
#include "support/signing_key.h"

using namespace corvane;

namespace {

using corvane::testing::base64;

// A fresh 2048-bit key per test binary; signing happens here, as the service host would.
struct TestKey : corvane::testing::SigningKey {
    // PKCS#1 type 1 padding over an arbitrary DigestInfo, for the encoding without NULL.
    std::string signRaw(const std::vector<unsigned char>& digestInfo) const {
        // With no digest set on the context, OpenSSL pads and signs the input exactly as given, so
        // the caller must supply the complete DigestInfo.
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key.get(), nullptr);
        EVP_PKEY_sign_init(ctx);
        EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
        std::size_t size = 0;
        // The first call passes a null buffer only to learn the signature size (256 bytes for a
        // 2048-bit key); the second call writes the signature.
        EVP_PKEY_sign(ctx, nullptr, &size, digestInfo.data(), digestInfo.size());
        std::vector<unsigned char> sig(size);
        EVP_PKEY_sign(ctx, sig.data(), &size, digestInfo.data(), digestInfo.size());
        EVP_PKEY_CTX_free(ctx);
        // The second call may report fewer bytes than the first one estimated, so the vector is
        // trimmed to that count before encoding.
        sig.resize(size);
        return base64(sig);
    }
};

// A function-local static is built once, on first call, so every test in the binary signs with the
// same key and pays for key generation once.
const TestKey& testKey() {
    static const TestKey key;
    return key;
}

std::vector<unsigned char> sha256(const std::string& message) {
    // SHA-256 always yields 32 bytes, so the buffer is sized up front and EVP_Digest's length
    // output is not needed.
    std::vector<unsigned char> digest(32);
    EVP_Digest(message.data(), message.size(), digest.data(), nullptr, EVP_sha256(), nullptr);
    return digest;
}

}  // namespace

TEST(SignatureVerifier, ParsesModulusAndExponent) {
    const std::string pem = testKey().publicPem();
    const RsaPublicKey key = SignatureVerifier::parsePublicKeyPem(pem);
    // A 2048-bit modulus has its top bit set, so its DER INTEGER carries a leading zero byte (257
    // bytes); expecting 256 shows the parser strips that sign byte.
    EXPECT_EQ(key.modulus.size(), 256u);
    EXPECT_EQ(key.exponent, (std::vector<std::uint8_t>{0x01, 0x00, 0x01}));

    std::string crlf;
    // Rewrites every LF as CRLF to check that the PEM reader tolerates Windows line endings and
    // still yields the same modulus.
    for (char c : pem) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(SignatureVerifier::parsePublicKeyPem(crlf).modulus, key.modulus);
}

TEST(SignatureVerifier, MalformedKeysAreRefused) {
    const std::string pem = testKey().publicPem();
    // Takes the first 64 Base64 characters after the header line, which decode to 48 bytes: a
    // valid prefix of the DER, but far too short for a full key.
    const std::string body = pem.substr(pem.find('\n') + 1, 64);
    const std::vector<std::string> bad = {
        "",
        "-----BEGIN PUBLIC KEY-----\n-----END PUBLIC KEY-----",
        "-----BEGIN PUBLIC KEY-----\n!!!!\n-----END PUBLIC KEY-----",
        "-----BEGIN PUBLIC KEY-----\n" + body + "\n-----END PUBLIC KEY-----",  // truncated DER
        "-----BEGIN PUBLIC KEY-----\nMAA=\n-----END PUBLIC KEY-----",        // empty SEQUENCE
    };
    // Both entry points must throw invalid_argument, so fromPem passes the parse failure through
    // rather than building a verifier from a bad key.
    for (const auto& text : bad) {
        EXPECT_THROW(SignatureVerifier::parsePublicKeyPem(text), std::invalid_argument) << text;
        EXPECT_THROW(SignatureVerifier::fromPem(text), std::invalid_argument) << text;
    }
}

TEST(SignatureVerifier, VerifiesTheSignedMessageOnly) {
    const auto verifier = SignatureVerifier::fromPem(testKey().publicPem());
    const std::string message = "12345678:1765780000:1:2.1.6:http://h/setup.exe:abc";
    const std::string sig = testKey().signBase64(message);

    EXPECT_TRUE(verifier.verify(message, sig));
    // verify trims surrounding whitespace before decoding, whereas decodeBase64 itself refuses a
    // trailing newline (see StrictDecoding).
    EXPECT_TRUE(verifier.verify(message, sig + "\n"));
    EXPECT_TRUE(verifier.verify(message, "  " + sig + "\r\n"));
    EXPECT_FALSE(verifier.verify(message + " ", sig));
    EXPECT_FALSE(verifier.verify("", sig));

    std::string outside = sig;
    // Puts a character outside the Base64 alphabet into the signature, so decoding fails before
    // any RSA check.
    outside[10] = '*';
    EXPECT_FALSE(verifier.verify(message, outside));
    // A 256-byte signature is 344 Base64 characters; dropping the last four leaves 340, which
    // decode to 255 bytes, one short of the modulus.
    EXPECT_FALSE(verifier.verify(message, sig.substr(0, sig.size() - 4)));
    EXPECT_FALSE(verifier.verify(message, ""));
    // Four extra valid characters add three decoded bytes, giving 259 bytes, longer than the
    // modulus.
    EXPECT_FALSE(verifier.verify(message, "AAAA" + sig));
    std::string flipped = sig;
    // Swaps in another valid Base64 character, so decoding still succeeds and only the RSA check
    // itself can refuse the signature.
    flipped[20] = flipped[20] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(verifier.verify(message, flipped));
}

TEST(SignatureVerifier, AcceptsDigestInfoWithoutNullParameter) {
    const auto verifier = SignatureVerifier::fromPem(testKey().publicPem());
    // A non-ASCII message checks that the digest is taken over the string's raw bytes.
    const std::string message = "Merhaba: ğüşıöç";
    std::vector<unsigned char> info = {0x30, 0x2f, 0x30, 0x0b, 0x06, 0x09, 0x60, 0x86, 0x48,
                                       0x01, 0x65, 0x03, 0x04, 0x02, 0x01, 0x04, 0x20};
    const auto digest = sha256(message);
    // The 17-byte prefix plus the 32-byte digest makes the 49-byte DigestInfo that signRaw pads
    // and signs.
    info.insert(info.end(), digest.begin(), digest.end());
    EXPECT_TRUE(verifier.verify(message, testKey().signRaw(info)));

    // A DigestInfo naming another hash (SHA-1's OID arc) is refused.
    info[14] = 0x02;
    EXPECT_FALSE(verifier.verify(message, testKey().signRaw(info)));
}

TEST(Base64, StrictDecoding) {
    struct Row {
        const char* text;
        std::optional<std::string> bytes;
    };
    // The rows require the padding to complete the last four-character group, allow '=' only at
    // its end, require the unused low bits of a padded group to be zero, and refuse embedded or
    // trailing whitespace.
    const Row rows[] = {
        {"", std::string()},          {"TWFu", std::string("Man")}, {"TWE=", std::string("Ma")},
        {"TQ==", std::string("M")},   {"TQ=", std::nullopt},        {"T===", std::nullopt},
        {"TW=u", std::nullopt},       {"TWF*", std::nullopt},       {"TR==", std::nullopt},
        {"TW Fu", std::nullopt},      {"TWFu\n", std::nullopt},
    };
    for (const auto& row : rows) {
        const auto decoded = decodeBase64(row.text);
        // ASSERT stops the test at the first mismatch in presence, so the dereference of row.bytes
        // below happens only when both sides hold a value.
        ASSERT_EQ(decoded.has_value(), row.bytes.has_value()) << row.text;
        if (decoded) {
            EXPECT_EQ(std::string(decoded->begin(), decoded->end()), *row.bytes) << row.text;
        }
    }
}
