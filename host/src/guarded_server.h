#pragma once

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "request_rules.h"

namespace corvane::host {

// How long one request may take to arrive and how many connections one client address may
// hold. Every connection holds one of the host's workers while a request is on its way, so
// without these a few clients sending a byte now and then could keep the host from everybody
// else.
struct ConnectionLimits {
    // From the moment a connection is ready for a request (just accepted, or its previous
    // reply sent) until the request's head is complete; a keep-alive connection with nothing
    // to ask is closed after it as well.
    std::chrono::seconds head{5};
    // From the end of the head until the whole body is in.
    std::chrono::seconds body{10};
    // Open connections from one client address; more are answered 503 and closed at once.
    // 0: no limit (behind a reverse proxy every connection comes from the proxy).
    int perAddress = 8;
};

struct TlsFiles {
    std::filesystem::path certificate;
    std::filesystem::path key;
};

// An HTTP server, or an HTTPS one with `tls`, that holds every connection to `limits` and
// answers any request `rules` refuse without reading its body, closing the connection after.
// Throws std::runtime_error when the certificate or its key cannot be used.
std::unique_ptr<httplib::Server> makeGuardedServer(const ConnectionLimits& limits, const RequestRules& rules,
                                                   const std::optional<TlsFiles>& tls);

// Binds a server made by makeGuardedServer to `address` and `port` (0: any free port) with a
// listen queue long enough for many clients connecting at once; the port, or -1.
int bindGuardedServer(httplib::Server& server, const std::string& address, int port);

// Called by a handler that answers a request before its body was read (a route refused
// early, an injected fault). The connection then ends after the answer, draining what the
// client still sends, so the unread body is never taken for the next request's head.
void answeredBeforeBody();

}  // namespace corvane::host
