/*
 * Reads a fault plan from JSON: per-path response shapes plus manifest faults. Validation is
 * strict, and any unknown key, wrong type or out-of-range number throws std::invalid_argument with
 * the key named. The toJson methods write a plan back, leaving out most fields that were not set.
 * FaultState holds the current plan behind a mutex, so one thread can replace it while others take
 * copies.
 */
#include "fault_plan.h"

#include <limits>
#include <set>
#include <stdexcept>

namespace corvane::host {
namespace {

using Json = nlohmann::json;

void requireObject(const Json& json, const std::string& what) {
    if (!json.is_object()) throw std::invalid_argument(what + " must be a JSON object");
}

// Rejecting unknown keys means a misspelt key is reported instead of being quietly ignored, which
// would leave that fault unset.
void requireKnownKeys(const Json& json, const std::set<std::string>& known, const std::string& what) {
    for (const auto& [key, value] : json.items()) {
        if (!known.contains(key)) throw std::invalid_argument("unknown key in " + what + ": " + key);
    }
}

// Callers check contains first, because at() throws on a missing key. A fractional or quoted
// number fails the integer test. With chunk 0 and minimum 1, the error reads "chunk must be at
// least 1".
std::int64_t integer(const Json& json, const std::string& key, std::int64_t minimum) {
    const Json& value = json.at(key);
    if (!value.is_number_integer()) throw std::invalid_argument(key + " must be an integer");
    const auto number = value.get<std::int64_t>();
    if (number < minimum) {
        throw std::invalid_argument(key + " must be at least " + std::to_string(minimum));
    }
    return number;
}

bool flag(const Json& json, const std::string& key) {
    const Json& value = json.at(key);
    if (!value.is_boolean()) throw std::invalid_argument(key + " must be true or false");
    return value.get<bool>();
}

std::string text(const Json& json, const std::string& key) {
    const Json& value = json.at(key);
    if (!value.is_string()) throw std::invalid_argument(key + " must be a text");
    return value.get<std::string>();
}

// The minimum of 0 rejects negative durations.
std::chrono::milliseconds milliseconds(const Json& json, const std::string& key) {
    return std::chrono::milliseconds(integer(json, key, 0));
}

}  // namespace

// Keys that are absent leave the shape's fields as a default BodyShape has them.
BodyShape BodyShape::fromJson(const Json& json) {
    requireObject(json, "a path's faults");
    requireKnownKeys(json, {"status", "delay_ms", "stall_after", "stall_ms", "pace_ms", "chunk", "no_length"},
                     "a path's faults");
    BodyShape shape;
    if (json.contains("status")) {
        // Together with the check below, this limits the status to 100 through 999.
        const auto status = integer(json, "status", 100);
        if (status > 999) throw std::invalid_argument("status must have three digits");
        shape.status = static_cast<int>(status);
    }
    if (json.contains("delay_ms")) shape.delay = milliseconds(json, "delay_ms");
    if (json.contains("stall_after")) shape.stallAfter = integer(json, "stall_after", 0);
    if (json.contains("stall_ms")) shape.stall = milliseconds(json, "stall_ms");
    if (json.contains("pace_ms")) shape.pace = milliseconds(json, "pace_ms");
    if (json.contains("chunk")) shape.chunkSize = integer(json, "chunk", 1);
    if (json.contains("no_length")) shape.noLength = flag(json, "no_length");
    return shape;
}

nlohmann::ordered_json BodyShape::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    if (status) json["status"] = *status;
    if (delay.count()) json["delay_ms"] = delay.count();
    // stallAfter is optional, so an explicit 0 is still written, unlike the zero durations above
    // it.
    if (stallAfter) json["stall_after"] = *stallAfter;
    if (stall.count()) json["stall_ms"] = stall.count();
    if (pace.count()) json["pace_ms"] = pace.count();
    // chunk is written every time, even when it was never given in the input.
    json["chunk"] = chunkSize;
    if (noLength) json["no_length"] = true;
    return json;
}

ManifestFaults ManifestFaults::fromJson(const Json& json) {
    requireObject(json, "the manifest faults");
    requireKnownKeys(json,
                     {"clock_skew", "bad_signature", "bad_hash", "message_blank", "reject",
                      "setup_version", "setup_url"},
                     "the manifest faults");
    ManifestFaults faults;
    if (json.contains("clock_skew")) {
        // The only lower bound is the smallest 32-bit value, so negative skews are accepted.
        faults.clockSkew = integer(json, "clock_skew", std::numeric_limits<std::int32_t>::min());
    }
    if (json.contains("bad_signature")) faults.badSignature = flag(json, "bad_signature");
    if (json.contains("bad_hash")) faults.badHash = flag(json, "bad_hash");
    if (json.contains("message_blank")) faults.messageBlank = flag(json, "message_blank");
    // "none" is accepted but leaves reject as constructed, and toJson writes nothing for it.
    if (json.contains("reject")) {
        const std::string reject = text(json, "reject");
        if (reject == "texts") {
            faults.reject = Rejection::withTexts;
        } else if (reject == "silent") {
            faults.reject = Rejection::withoutTexts;
        } else if (reject != "none") {
            throw std::invalid_argument("reject must be \"texts\", \"silent\" or \"none\"");
        }
    }
    if (json.contains("setup_version")) faults.setupVersion = text(json, "setup_version");
    if (json.contains("setup_url")) faults.setupUrl = text(json, "setup_url");
    return faults;
}

nlohmann::ordered_json ManifestFaults::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    if (clockSkew) json["clock_skew"] = clockSkew;
    if (badSignature) json["bad_signature"] = true;
    if (badHash) json["bad_hash"] = true;
    if (messageBlank) json["message_blank"] = true;
    if (reject == Rejection::withTexts) json["reject"] = "texts";
    if (reject == Rejection::withoutTexts) json["reject"] = "silent";
    if (setupVersion) json["setup_version"] = *setupVersion;
    if (setupUrl) json["setup_url"] = *setupUrl;
    return json;
}

// An exact path wins over the "*" entry. With entries "/a" and "*", a lookup of "/b" gets the "*"
// shape, and with neither entry it gets nullptr. The pointer refers into this plan's paths, so it
// must not outlive the plan.
const BodyShape* FaultPlan::shapeFor(const std::string& path) const {
    if (const auto it = paths.find(path); it != paths.end()) return &it->second;
    if (const auto it = paths.find("*"); it != paths.end()) return &it->second;
    return nullptr;
}

FaultPlan FaultPlan::fromJson(const Json& json) {
    requireObject(json, "the fault plan");
    requireKnownKeys(json, {"paths", "manifest"}, "the fault plan");
    FaultPlan plan;
    if (json.contains("paths")) {
        requireObject(json.at("paths"), "paths");
        for (const auto& [path, shape] : json.at("paths").items()) {
            // Every key must be "*" or begin with '/', matching the form shapeFor is looked up
            // with.
            if (path != "*" && !path.starts_with('/')) {
                throw std::invalid_argument("a fault path starts with \"/\" (or is \"*\"): " + path);
            }
            plan.paths[path] = BodyShape::fromJson(shape);
        }
    }
    // With no "manifest" key, the plan keeps a default ManifestFaults.
    if (json.contains("manifest")) plan.manifest = ManifestFaults::fromJson(json.at("manifest"));
    return plan;
}

nlohmann::ordered_json FaultPlan::toJson() const {
    nlohmann::ordered_json json;
    // "paths" and "manifest" are written even when empty, so the output is a complete plan that
    // fromJson accepts again.
    json["paths"] = nlohmann::ordered_json::object();
    for (const auto& [path, shape] : paths) json["paths"][path] = shape.toJson();
    json["manifest"] = manifest.toJson();
    return json;
}

// Returns a copy taken under the lock, so a caller keeps a consistent plan even if set replaces it
// afterwards.
FaultPlan FaultState::get() const {
    std::lock_guard lock(m_mutex);
    return m_plan;
}

// The plan arrives by value and is moved in, so the lock is held only for the swap.
void FaultState::set(FaultPlan plan) {
    std::lock_guard lock(m_mutex);
    m_plan = std::move(plan);
}

}  // namespace corvane::host
