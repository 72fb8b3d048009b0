/*
 * Writes one-line access records to standard error for answered requests and for connections
 * turned away, passing the client-supplied method and target through printable first. A single
 * mutex makes each entry's print and flush one step, and every entry starts with a UTC timestamp
 * from utcNow. printable walks the text position by position: it first checks for a multi-byte
 * direction control, then applies the single-byte escape rules.
 */
#include "request_log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>
#include <utility>

namespace corvane::host {
namespace {

// One entry at a time, so lines from several workers never interleave.
std::mutex logMutex;

std::string utcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    // gmtime_r fills the caller's own struct rather than a shared static buffer, so workers
    // logging at the same moment never overwrite each other's time parts.
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// The code point of a UTF-8 direction control starting at `text[at]`, with its length.
std::optional<std::pair<char32_t, std::size_t>> directionControlAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    // U+061C is the only listed control encoded in two bytes (D8 9C); every other one starts with
    // the lead byte E2 and takes three.
    if (at + 1 < text.size() && byte(0) == 0xD8 && byte(1) == 0x9C) return std::pair{U'\u061C', std::size_t{2}};
    if (at + 2 >= text.size() || byte(0) != 0xE2) return std::nullopt;
    // Worked: bytes E2 80 8E give (0xE2 & 0x0F) << 12 = 0x2000, (0x80 & 0x3F) << 6 = 0, 0x8E &
    // 0x3F = 0x0E, so the code is 0x200E.
    const char32_t code = (char32_t{0xE2} & 0x0F) << 12 | (char32_t{byte(1)} & 0x3F) << 6 | (char32_t{byte(2)} & 0x3F);
    // Both trailing bytes must have the form 10xxxxxx, or the sequence is not a valid three-byte
    // character and its bytes fall through to the per-byte rules below.
    if ((byte(1) & 0xC0) != 0x80 || (byte(2) & 0xC0) != 0x80) return std::nullopt;
    const bool control = code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
                         (code >= 0x2066 && code <= 0x2069);
    if (!control) return std::nullopt;
    return std::pair{code, std::size_t{3}};
}

}  // namespace

std::string printable(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (const auto control = directionControlAt(text, at)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(control->first));
            result += escape;
            at += control->second;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[at++]);
        // Bytes from 0x80 up, other than the direction controls caught above, pass through
        // unchanged, so ordinary UTF-8 text in a target stays readable.
        if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            result += escape;
        } else {
            result += static_cast<char>(c);
        }
    }
    return result;
}

void logRequest(const httplib::Request& request, const httplib::Response& response) {
    std::string length = response.get_header_value("Content-Length");
    // With no Content-Length header, a streamed body from a content provider has no known size and
    // is logged as "-"; otherwise the size of the buffered body is used.
    if (length.empty()) length = response.content_provider_ ? "-" : std::to_string(response.body.size());
    // The lock is taken only after the length is worked out, and it is held until after the flush
    // so no line is split by another worker's output.
    std::lock_guard lock(logMutex);
    std::fprintf(stderr, "%s %s \"%s %s\" %d %s\n", utcNow().c_str(), request.remote_addr.c_str(),
                 printable(request.method).c_str(), printable(request.target).c_str(), response.status,
                 length.c_str());
    std::fflush(stderr);
}

void logRefusedConnection(const std::string& address, int status, std::string_view why) {
    std::lock_guard lock(logMutex);
    std::fprintf(stderr, "%s %s \"-\" %d 0 (%s)\n", utcNow().c_str(), address.c_str(), status,
                 std::string(why).c_str());
    std::fflush(stderr);
}

}  // namespace corvane::host
