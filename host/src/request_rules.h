#pragma once

#include <httplib.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace corvane::host {

// A request the host answers at once from its head, without reading a byte of its body, and
// after which it closes the connection (the unread body would otherwise be taken for the next
// request).
struct Refusal {
    int status = 0;
    std::string allow;  // the methods served, for 405
};

// What the host takes from a request before it reads the body. Bodies arrive only whole and
// plain: a body in chunks or without a length could grow without bound before its size is
// known, and a compressed one can grow by a thousand times when it is unpacked.
struct RequestRules {
    std::vector<std::string> methods;  // served methods, e.g. GET, HEAD, POST
    std::size_t payloadLimit = 0;      // longest body read

    // 405 for a method not served; 411 for any Transfer-Encoding, or a body-carrying method
    // without Content-Length; 415 for any Content-Encoding; 400 for a Content-Length that is
    // not a plain number; 413 for one above payloadLimit. Absent when the request may go on.
    std::optional<Refusal> refusalFor(const httplib::Request& request) const;
};

}  // namespace corvane::host
