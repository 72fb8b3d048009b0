#pragma once

#include <httplib.h>

#include <string>
#include <string_view>

namespace corvane::host {

// Outside input made safe for a one-line log entry: control characters, the quote that
// delimits the request in the line, the backslash that starts every escape, and the Unicode
// controls that reorder how a terminal shows text (U+061C, U+200E/U+200F, U+202A..U+202E,
// U+2066..U+2069) are written as escapes, so nothing a client sends can end the line, close
// the quoted field early or make the entry read as something else.
std::string printable(std::string_view text);

// One line on standard error per answered request: time, client address, the quoted method
// and target, status and body length.
void logRequest(const httplib::Request& request, const httplib::Response& response);

// One line for a connection turned away before any request was read from it.
void logRefusedConnection(const std::string& address, int status, std::string_view why);

}  // namespace corvane::host
