// libFuzzer target for the launcher's handling of a service host reply: the body of a JSON
// reply as postJson reads it (UTF-8 decoded, then parsed with its nesting limited) and the
// acceptance of a manifest reply. The first byte chooses how the rest is used:
//   0: the rest is a reply body, checked as it comes;
//   1: the rest is a reply body whose manifest fields this run completes with a fresh
//      timestamp, the message built from it and a real signature, so the checks after the
//      signature (the file lists) are reached too.
// Whatever the bytes, the only failures allowed are a body that is not a JSON object and a
// ManifestException; a reply completed with a real signature must be accepted.
#include <QString>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "core/net/manifest_acceptance.h"
#include "core/net/manifest_exception.h"
#include "core/net/server_reply.h"
#include "core/net/signature_verifier.h"
#include "support/signing_key.h"

namespace {

using corvane::SignatureVerifier;
using Json = nlohmann::ordered_json;

const QString requestCode = QStringLiteral("12345678");

using HostKey = corvane::testing::SigningKey;

const HostKey* hostKey = nullptr;
const SignatureVerifier* verifier = nullptr;

// postJson's reading of a reply body: any bytes, decoded as UTF-8 with replacements.
std::optional<Json> replyObject(std::string_view body) {
    const QString text = QString::fromUtf8(body.data(), static_cast<qsizetype>(body.size()));
    return corvane::parseReplyObject(text.toStdString());
}

// Reads what a screen would read from any reply: the success flag, the refusal texts and
// every field as text. None of it may fail.
void readLikeTheScreens(const Json& reply) {
    corvane::isServerOk(reply.contains("o") ? reply.at("o") : Json());
    corvane::ServerMessage::fromReply(reply);
    for (const auto& [key, value] : reply.items()) corvane::stringField(reply, key);
}

void acceptAsItComes(const Json& reply) {
    try {
        corvane::acceptManifestReply(reply, requestCode, *verifier, std::chrono::system_clock::now());
    } catch (const corvane::ManifestException&) {
    }
}

// The reply with "o", "timestamp", "message" and "enc" set as an honest host sets them for
// the installer fields the reply holds; it must then be accepted.
void acceptCompleted(Json reply) {
    const auto now = std::chrono::system_clock::now();
    const QString timestamp =
        QString::number(std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());
    const auto text = [&](const char* key) { return corvane::stringField(reply, key).value_or(QString()); };
    const QString message =
        corvane::signedManifestMessage(requestCode, text("setuphash"), text("setupdizin"), text("setupver"), timestamp);
    reply["o"] = 1;
    reply["timestamp"] = timestamp.toStdString();
    reply["message"] = message.toStdString();
    reply["enc"] = hostKey->signBase64(message.toStdString());
    const corvane::LibraryManifest manifest = corvane::acceptManifestReply(reply, requestCode, *verifier, now);
    for (const QString& file : manifest.cppFiles + manifest.pythonFiles) {
        if (file.isEmpty()) std::abort();  // empty names are dropped
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    hostKey = new HostKey();
    verifier = new SignatureVerifier(SignatureVerifier::fromPem(hostKey->publicPem()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::optional<Json> reply = replyObject(body);
    if (!reply) return 0;
    if (!reply->is_object()) std::abort();
    readLikeTheScreens(*reply);
    if (data[0] % 2 == 0) {
        acceptAsItComes(*reply);
    } else {
        acceptCompleted(*reply);
    }
    return 0;
}
