#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace corvane::host {

// How the reply to one path misbehaves on purpose, so clients can be tested against slow,
// stalling and failing servers.
struct BodyShape {
    std::optional<int> status;            // answer with this status (and a short body) instead
    std::chrono::milliseconds delay{0};   // wait before the head is sent
    std::optional<std::size_t> stallAfter;  // body bytes sent before the stall
    std::chrono::milliseconds stall{0};   // length of the stall
    std::chrono::milliseconds pace{0};    // pause after every chunk of the body
    std::size_t chunkSize = 16 * 1024;    // body bytes per write
    bool noLength = false;                // chunked, without a Content-Length

    bool shapesBody() const { return stallAfter.has_value() || pace.count() > 0 || noLength; }

    // Keys: status, delay_ms, stall_after, stall_ms, pace_ms, chunk, no_length. Throws
    // std::invalid_argument for an unknown key or a value of the wrong kind.
    static BodyShape fromJson(const nlohmann::json& json);
    nlohmann::ordered_json toJson() const;
};

// Answers to the manifest request that a launcher must refuse (or, for `badHash` and
// `setupVersion`, must accept and then act on).
struct ManifestFaults {
    enum class Rejection { none, withTexts, withoutTexts };

    std::int64_t clockSkew = 0;   // seconds added to the timestamp
    bool badSignature = false;    // "enc" signs another message
    bool badHash = false;         // "setuphash" belongs to another file (still signed)
    bool messageBlank = false;    // "message" gets a trailing blank (the signature does not)
    Rejection reject = Rejection::none;  // "o": false, with or without "e_tr"/"e_en"
    std::optional<std::string> setupVersion;  // announced instead of the configured one
    std::optional<std::string> setupUrl;      // announced instead of the installer's address

    // Keys: clock_skew, bad_signature, bad_hash, message_blank, reject ("texts" or
    // "silent"), setup_version, setup_url.
    static ManifestFaults fromJson(const nlohmann::json& json);
    nlohmann::ordered_json toJson() const;
};

struct FaultPlan {
    std::map<std::string, BodyShape> paths;  // by URL path; "*" for every other path
    ManifestFaults manifest;

    const BodyShape* shapeFor(const std::string& path) const;

    // {"paths": {"/x": {...}}, "manifest": {...}}; throws std::invalid_argument.
    static FaultPlan fromJson(const nlohmann::json& json);
    nlohmann::ordered_json toJson() const;
};

// The plan in force, shared by the worker threads and replaced through the test API.
class FaultState {
public:
    explicit FaultState(FaultPlan plan) : m_plan(std::move(plan)) {}
    FaultPlan get() const;
    void set(FaultPlan plan);

private:
    mutable std::mutex m_mutex;
    FaultPlan m_plan;
};

}  // namespace corvane::host
