/*
 * Decodes strict Base64 by mapping each character through a constant lookup table, shifting six
 * bits at a time into an accumulator and emitting a byte whenever eight or more are held; the
 * trailing padding is counted first and kept out of the data loop.
 */
#include "core/net/base64.h"

#include <array>

namespace corvane {
namespace {

constexpr std::array<std::int8_t, 256> makeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    // Every byte outside the 64-character alphabet stays -1, '=' included, so a '=' anywhere but
    // the last two places is rejected inside the loop.
    table.fill(-1);
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr auto decodeTable = makeDecodeTable();

}  // namespace

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') ++padding;
    if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;

    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    // A four-character text ending in one '=' has three data characters: their 18 bits give two
    // bytes and leave 2 bits over.
    const std::size_t dataChars = text.size() - padding;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::size_t i = 0; i < dataChars; ++i) {
        const std::int8_t value = decodeTable[static_cast<unsigned char>(text[i])];
        if (value < 0) return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        // Bits stays below 8 after each step, so the 0xFF mask takes exactly the next byte even
        // once older bits overflow out of the 32-bit accumulator.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    // Bits left over after the last whole byte must be zero, or two texts would decode alike.
    if ((buffer & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

}  // namespace corvane
