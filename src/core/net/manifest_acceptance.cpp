#include "core/net/manifest_acceptance.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "core/net/manifest_exception.h"
#include "core/net/server_reply.h"

namespace corvane {
namespace {

using Json = nlohmann::ordered_json;

// How far the host's clock may be from ours, inclusive. Bounds how long a captured reply
// could be replayed, while tolerating ordinary clock drift.
constexpr std::int64_t clockToleranceSeconds = 60;

// A signed 64-bit integer written in decimal, or in hexadecimal after "0x", with an optional
// sign and white space around it. Anything else, or a value beyond 64 bits, gives nothing.
std::optional<std::int64_t> parseInteger(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (at < trimmed.size() && (trimmed[at] == QLatin1Char('+') || trimmed[at] == QLatin1Char('-'))) {
        negative = trimmed[at] == QLatin1Char('-');
        ++at;
    }
    std::uint64_t base = 10;
    if (at + 1 < trimmed.size() && trimmed[at] == QLatin1Char('0') &&
        (trimmed[at + 1] == QLatin1Char('x') || trimmed[at + 1] == QLatin1Char('X'))) {
        base = 16;
        at += 2;
    }
    if (at == trimmed.size()) return std::nullopt;
    // The magnitude may reach 2^63 only for the most negative value.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    std::uint64_t magnitude = 0;
    for (; at < trimmed.size(); ++at) {
        const char16_t c = trimmed[at].unicode();
        std::uint64_t digit = base;
        if (c >= u'0' && c <= u'9') digit = c - u'0';
        else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
        if (digit >= base) return std::nullopt;
        if (magnitude > (limit - digit) / base) return std::nullopt;
        magnitude = magnitude * base + digit;
    }
    if (!negative) return static_cast<std::int64_t>(magnitude);
    return magnitude == (std::uint64_t{1} << 63) ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
}

std::int64_t secondsSinceEpoch(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    return duration_cast<microseconds>(time.time_since_epoch()).count() / 1'000'000;
}

}  // namespace

QString signedManifestMessage(const QString& code, const QString& setupHash, const QString& setupUrl,
                              const QString& setupVersion, const QString& timestamp) {
    const QChar colon = QLatin1Char(':');
    return code + colon + timestamp + colon + QString::fromLatin1(manifestProductNumber) + colon + setupVersion +
           colon + setupUrl + colon + setupHash;
}

LibraryManifest acceptManifestReply(const Json& reply, const QString& code, const SignatureVerifier& verifier,
                                    std::chrono::system_clock::time_point now) {
    const auto success = reply.find("o");
    if (success == reply.end() || !isServerOk(*success)) {
        throw ManifestException(ManifestError::rejected, ServerMessage::fromReply(reply));
    }

    const QString timestamp = stringField(reply, "timestamp").value_or(QString());
    const std::optional<std::int64_t> sent = parseInteger(timestamp);
    if (!sent) throw ManifestException(ManifestError::clock);
    const std::int64_t local = secondsSinceEpoch(now);
    if (*sent < local - clockToleranceSeconds || *sent > local + clockToleranceSeconds) {
        throw ManifestException(ManifestError::clock);
    }

    QString setupVersion = stringField(reply, "setupver").value_or(QString());
    QString setupUrl = stringField(reply, "setupdizin").value_or(QString());
    QString setupHash = stringField(reply, "setuphash").value_or(QString());
    // The timestamp exactly as received: the host signed its text, not our reading of it.
    const QString message = signedManifestMessage(code, setupHash, setupUrl, setupVersion, timestamp);
    if (stringField(reply, "message").value_or(QString()) != message) {
        throw ManifestException(ManifestError::mismatch);
    }
    const std::string signature = stringField(reply, "enc").value_or(QString()).toStdString();
    if (!verifier.verify(message.toStdString(), signature)) throw ManifestException(ManifestError::signature);

    return LibraryManifest::fromReply(reply, std::move(setupVersion), std::move(setupUrl), std::move(setupHash));
}

}  // namespace corvane
