#include "core/net/secure_random.h"

#include <openssl/rand.h>

#include <limits>
#include <stdexcept>

namespace corvane {

std::uint64_t secureRandomBelow(std::uint64_t bound) {
    constexpr std::uint64_t range = std::uint64_t{std::numeric_limits<std::uint32_t>::max()} + 1;
    if (bound == 0 || bound > range) throw std::invalid_argument("secureRandomBelow: bound out of range");
    // The largest multiple of `bound` within 2^32: draws at or above it are thrown away, so
    // that every remainder is equally likely (a plain modulo would favour the small ones).
    const std::uint64_t limit = range - range % bound;
    for (;;) {
        unsigned char bytes[4];
        if (RAND_bytes(bytes, sizeof bytes) != 1) {
            throw std::runtime_error("the secure random generator failed");
        }
        const std::uint64_t draw = (std::uint64_t{bytes[0]} << 24) | (std::uint64_t{bytes[1]} << 16) |
                                   (std::uint64_t{bytes[2]} << 8) | std::uint64_t{bytes[3]};
        if (draw < limit) return draw % bound;
    }
}

}  // namespace corvane
