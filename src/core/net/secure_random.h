#pragma once

#include <cstdint>

namespace corvane {

// A uniformly drawn integer from 0 (inclusive) to `bound` (exclusive, 1..2^32), from
// OpenSSL's cryptographically secure generator. Throws std::runtime_error when the
// generator cannot deliver, and std::invalid_argument for a bound out of range.
std::uint64_t secureRandomBelow(std::uint64_t bound);

}  // namespace corvane
