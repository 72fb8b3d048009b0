/*
 * Converts UTF-8 to UTF-16 by reading one code point at a time with decodeOne and writing it as
 * one UTF-16 unit, or as a surrogate pair above U+FFFF. A malformed sequence gives one U+FFFD, and
 * decoding resumes at the byte after its lead.
 */
#include "core/platform/wide_string.h"

namespace corvane {
namespace {

constexpr char32_t replacement = 0xFFFD;

// Decodes one code point at `i` and moves `i` past it; overlong forms, surrogates and
// values past U+10FFFF are malformed and give U+FFFD for their first byte only.
char32_t decodeOne(std::string_view utf8, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(utf8[i++]);
    if (lead < 0x80) return lead;
    int extra;
    char32_t point;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, point = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, point = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, point = lead & 0x07, minimum = 0x10000;
    } else {
        // A stray continuation byte or a lead byte from 0xF8 upward.
        return replacement;
    }
    // `i` moves past the continuation bytes only on success, so after a failure they are decoded
    // again on their own.
    std::size_t next = i;
    for (int k = 0; k < extra; ++k, ++next) {
        if (next >= utf8.size()) return replacement;
        const auto byte = static_cast<unsigned char>(utf8[next]);
        if ((byte & 0xC0) != 0x80) return replacement;
        point = (point << 6) | (byte & 0x3F);
    }
    // Bytes C0 80 decode to 0, below the minimum 0x80, so they give two U+FFFD: one for C0 and one
    // for the stray 80.
    if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return replacement;
    i = next;
    return point;
}

}  // namespace

std::u16string toUtf16(std::string_view utf8) {
    std::u16string wide;
    // The output never has more units than the input has bytes, so this reserve is always enough.
    wide.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t point = decodeOne(utf8, i);
        if (point < 0x10000) {
            wide.push_back(static_cast<char16_t>(point));
        } else {
            // U+1F600 gives offset 0xF600, which becomes 0xD83D, then 0xDE00.
            const char32_t offset = point - 0x10000;
            wide.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            wide.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        }
    }
    return wide;
}

}  // namespace corvane
