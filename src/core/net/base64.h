#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace corvane {

// Standard Base64 (RFC 4648, "+/" alphabet, "=" padding to a multiple of four). Strict:
// any other character, misplaced padding or a wrong length gives nothing.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);

}  // namespace corvane
