/*
 * Decides from the request head alone whether to refuse before the body is read. The checks run in
 * a fixed order: method, then Transfer-Encoding, then Content-Encoding, then Content-Length. The
 * first rule that fails picks the status.
 */
#include "request_rules.h"

#include <algorithm>
#include <charconv>

namespace corvane::host {
namespace {

// The methods whose requests the HTTP library reads a body for, whatever their headers say.
bool carriesBody(const std::string& method) {
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE" || method == "PRI";
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    // Worked: {"GET", "HEAD", "POST"} becomes "GET, HEAD, POST", the form an Allow header takes.
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

}  // namespace

std::optional<Refusal> RequestRules::refusalFor(const httplib::Request& request) const {
    if (std::find(methods.begin(), methods.end(), request.method) == methods.end()) {
        return Refusal{405, joined(methods)};
    }
    if (request.has_header("Transfer-Encoding")) return Refusal{411, {}};
    if (request.has_header("Content-Encoding")) return Refusal{415, {}};
    if (!request.has_header("Content-Length")) {
        if (carriesBody(request.method)) return Refusal{411, {}};
        return std::nullopt;
    }
    const std::string length = request.get_header_value("Content-Length");
    std::size_t value = 0;
    // from_chars accepts digits only, so "+5" fails with an error and "5 " leaves end short of the
    // text's end; both give 400 below.
    const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), value);
    // Out of range is checked first, so an all-digit length too large for size_t counts as too
    // large (413), not as malformed (400).
    if (error == std::errc::result_out_of_range) return Refusal{413, {}};
    if (length.empty() || error != std::errc() || end != length.data() + length.size()) return Refusal{400, {}};
    if (value > payloadLimit) return Refusal{413, {}};
    return std::nullopt;
}

}  // namespace corvane::host
