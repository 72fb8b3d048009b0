// libFuzzer target for what the launcher reads from its service host before trusting it:
// the PEM key reader, the signature check and the documents list parser. The first byte
// chooses the reader; the rest is its input.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/net/docvid_content.h"
#include "core/net/signature_verifier.h"
#include "support/signing_key.h"

namespace {

using corvane::SignatureVerifier;

using HostKey = corvane::testing::SigningKey;

const HostKey* hostKey = nullptr;
const SignatureVerifier* verifier = nullptr;

// Any text is either a key or a refusal; nothing else may come out of the reader.
void readKey(std::string_view pem) {
    try {
        SignatureVerifier::parsePublicKeyPem(pem);
        SignatureVerifier::fromPem(pem).verify("x", "AAAA");
    } catch (const std::invalid_argument&) {
    }
}

// "message\nsignature": never throws, and accepts nothing but this run's own signature of
// the message. The fuzzer cannot forge RSA signatures, so anything else that verifies means
// the check let through what it must refuse.
void verifyAnything(std::string_view input) {
    const std::size_t split = input.find('\n');
    const std::string_view message = input.substr(0, split);
    const std::string_view signature = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    if (!verifier->verify(message, signature)) return;
    const char* const blanks = " \t\r\n\f\v";
    const std::size_t first = signature.find_first_not_of(blanks);
    const std::size_t last = signature.find_last_not_of(blanks);
    if (first == std::string_view::npos || signature.substr(first, last - first + 1) != hostKey->signBase64(message)) {
        std::abort();
    }
}

// [where][with] message: a real signature of the message, changed at one place or only
// wrapped in blanks. A real one must verify, blanks or not; a changed one may not.
void verifySigned(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return;
    const std::uint8_t where = data[0];
    const std::uint8_t with = data[1];
    const std::string_view message(reinterpret_cast<const char*>(data + 2), size - 2);
    std::string signature = hostKey->signBase64(message);
    if (where & 0x80) {
        static const char blanks[] = {' ', '\t', '\r', '\n'};
        const std::string before(with & 3, blanks[(with >> 2) & 3]);
        const std::string after((with >> 4) & 3, blanks[(with >> 6) & 3]);
        if (!verifier->verify(message, before + signature + after)) std::abort();
        return;
    }
    const std::size_t at = where % signature.size();
    const bool unchanged = signature[at] == static_cast<char>(with);
    signature[at] = static_cast<char>(with);
    const bool accepted = verifier->verify(message, signature);
    if (unchanged != accepted) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    hostKey = new HostKey();
    verifier = new SignatureVerifier(SignatureVerifier::fromPem(hostKey->publicPem()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
        case 0: readKey(rest); break;
        case 1: verifyAnything(rest); break;
        case 2: verifySigned(data + 1, size - 1); break;
        case 3: corvane::DocVidContent::parse(QString::fromUtf8(rest.data(), static_cast<qsizetype>(rest.size()))); break;
    }
    return 0;
}
