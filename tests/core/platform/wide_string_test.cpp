/*
 * Checks toUtf16 against a table of valid and malformed UTF-8, then checks that withWideString
 * hands its callback a zero-terminated UTF-16 buffer, returns the callback's result and lets an
 * exception from the callback pass through.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/platform/wide_string.h"

using namespace corvane;

TEST(WideString, ConvertsUtf8ToUtf16) {
    // The three-byte sequence gives one UTF-16 unit and the four-byte one gives a surrogate pair.
    // In the last row, each of the four bytes turns into its own U+FFFD.
    const std::pair<std::string, std::u16string> table[] = {
        {"", u""},
        {"Local\\corvane_garage", u"Local\\corvane_garage"},
        {"torvelgaraj", u"torvelgaraj"},
        {"ş ı ü Ğ", u"ş ı ü Ğ"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        // Malformed: a cut-off sequence, an overlong "/", an encoded surrogate, a stray
        // continuation byte. Each bad byte becomes U+FFFD; nothing is dropped or merged.
        {"a\xC3", u"a\uFFFD"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"\x80x", u"\uFFFDx"},
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& [utf8, utf16] : table) EXPECT_EQ(toUtf16(utf8), utf16) << utf8;
}

TEST(WideString, PassesATerminatedBufferAndItsResult) {
    // "ağ" is three UTF-8 bytes but two UTF-16 units, so counting up to the terminator gives 2.
    const std::intptr_t length = withWideString("ağ", [](const char16_t* text) {
        std::intptr_t n = 0;
        while (text[n] != 0) ++n;
        return n;
    });
    EXPECT_EQ(length, 2);
    EXPECT_THROW(withWideString("x", [](const char16_t*) -> std::intptr_t { throw std::runtime_error("call"); }),
                 std::runtime_error);
}
