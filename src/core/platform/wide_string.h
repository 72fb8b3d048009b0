#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace corvane {

// UTF-8 to UTF-16 for the wide Windows calls. Malformed bytes become U+FFFD instead of
// being dropped, so a bad name never silently turns into another valid one.
std::u16string toUtf16(std::string_view utf8);

// Hands `call` a NUL-terminated UTF-16 copy of `text` and returns its result. The buffer is
// owned here and freed whether `call` returns or throws.
template <typename Call>
std::intptr_t withWideString(std::string_view text, Call&& call) {
    const std::u16string wide = toUtf16(text);
    return std::forward<Call>(call)(wide.c_str());
}

}  // namespace corvane
