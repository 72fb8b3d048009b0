#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "fault_plan.h"
#include "stop_signal.h"

namespace corvane::host {

// Puts a body into a reply. Without body faults a text goes out whole (and may be
// compressed for the client) and a file is streamed; with them the body is written chunk by
// chunk with the stall, the pace and the missing length its path's faults ask for.
void sendText(httplib::Response& response, std::string text, const std::string& contentType,
              const BodyShape* shape, StopSignal& stop);
void sendFile(httplib::Response& response, const std::filesystem::path& file,
              const BodyShape* shape, StopSignal& stop);

// A body of `size` bytes in a fixed pattern (byte i is i mod 251), for transfer tests.
void sendPattern(httplib::Response& response, std::size_t size, const BodyShape* shape,
                 StopSignal& stop);

// The bytes sendPattern sends at `offset`.
char patternByte(std::size_t offset);

}  // namespace corvane::host
