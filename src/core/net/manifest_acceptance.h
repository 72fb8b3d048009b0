#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>

#include "core/net/library_manifest.h"
#include "core/net/signature_verifier.h"

namespace corvane {

// The product number of the launcher, sent with every manifest request and signed back.
inline constexpr const char* manifestProductNumber = "1";

// The text the host signs: code, timestamp, product number, version, address and hash
// joined by ":" as they are, without escaping.
QString signedManifestMessage(const QString& code, const QString& setupHash, const QString& setupUrl,
                              const QString& setupVersion, const QString& timestamp);

// Accepts a manifest reply received for the request `code` only if it is a success, fresh
// (±60 s of `now`), echoes the message built here and is signed with `verifier`'s key; the
// checks run in this order and the first that fails throws its ManifestException. The
// reply is outside input: nothing in it is trusted before the signature is checked.
LibraryManifest acceptManifestReply(const nlohmann::ordered_json& reply, const QString& code,
                                    const SignatureVerifier& verifier, std::chrono::system_clock::time_point now);

}  // namespace corvane
