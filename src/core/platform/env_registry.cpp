/*
 * Reads string values from the Windows registry through a replaceable Reader and derives two
 * results from them: the stored system and user PATH entries, and the folder named by an uninstall
 * entry. Off Windows the system reader finds nothing, so both results come back empty.
 */
#include "core/platform/env_registry.h"

#include <cctype>
#include <string_view>

#ifdef _WIN32
#include <windows.h>

#include "core/platform/wide_string.h"
#endif

namespace corvane::env_registry {
namespace {

// Keeps every piece, empty ones too: "a;;b;" gives "a", "", "b" and "", and an empty text gives
// one empty piece.
std::vector<std::string> splitAtSemicolons(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(';', start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return pieces;
        start = end + 1;
    }
}

std::string withoutQuotesTrimmed(std::string text) {
    std::erase(text, '"');
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && blank(text[first])) ++first;
    return text.substr(first);
}

#ifdef _WIN32

constexpr std::uint32_t rrfRtRegSz = 0x00000002;
constexpr std::int32_t errorMoreData = 234;

using RegGetValueWFunction = std::int32_t(WINAPI*)(std::intptr_t key, const char16_t* subkey,
                                                   const char16_t* valueName, std::uint32_t flags,
                                                   std::uint32_t* type, void* data, std::uint32_t* dataSize);

// advapi32 is loaded at the first read and RegGetValueW looked up once; a system without
// either has no registry we can read.
RegGetValueWFunction regGetValue() {
    // A function-local static, so the lookup runs once even with several threads; the library is
    // never freed, which keeps the address valid, and a failed lookup is cached as null too.
    static const RegGetValueWFunction function = []() -> RegGetValueWFunction {
        const HMODULE module = LoadLibraryW(L"advapi32.dll");
        if (module == nullptr) return nullptr;
        const FARPROC address = GetProcAddress(module, "RegGetValueW");
        return address ? reinterpret_cast<RegGetValueWFunction>(reinterpret_cast<void (*)()>(address)) : nullptr;
    }();
    return function;
}

std::string toUtf8(const char16_t* wide) {
    const auto* text = reinterpret_cast<const wchar_t*>(wide);
    // The length stops at the first NUL, so any text after an embedded NUL is dropped.
    const int length = static_cast<int>(std::wcslen(text));
    if (length == 0) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

#endif

}  // namespace

#ifdef _WIN32

std::optional<std::string> read(std::intptr_t root, const std::string& subkey, const std::string& valueName) {
    const RegGetValueWFunction function = regGetValue();
    if (function == nullptr) return std::nullopt;
    // Every buffer belongs to this scope and goes with it, whichever way the read ends.
    const std::u16string wideSubkey = toUtf16(subkey);
    const std::u16string wideValue = toUtf16(valueName);
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::uint32_t size = 0;
        // The first call passes no buffer and only learns the value's size in bytes.
        if (function(root, wideSubkey.c_str(), wideValue.c_str(), rrfRtRegSz, nullptr, nullptr, &size) != 0) {
            return std::nullopt;
        }
        // Two spare bytes keep a terminating NUL even when the stored string lacks one.
        std::u16string buffer((size + 2) / 2 + 1, u'\0');
        std::uint32_t bufferSize = size + 2;
        const std::int32_t result =
            function(root, wideSubkey.c_str(), wideValue.c_str(), rrfRtRegSz, nullptr, buffer.data(), &bufferSize);
        if (result == errorMoreData) continue;  // the value grew since its size was asked
        if (result != 0) return std::nullopt;
        return toUtf8(buffer.c_str());
    }
    // After three growths in a row the value counts as absent.
    return std::nullopt;
}

Reader systemReader() { return read; }

#else

Reader systemReader() {
    return [](std::intptr_t, const std::string&, const std::string&) -> std::optional<std::string> {
        return std::nullopt;
    };
}

#endif

std::vector<std::string> registryPathEntries(const Reader& read) {
    std::vector<std::string> entries;
    // System values are read before user ones, so system entries lead the list.
    for (const auto& [root, subkey] : {std::pair{hkeyLocalMachine, systemEnvironmentKey},
                                       std::pair{hkeyCurrentUser, userEnvironmentKey}}) {
        if (const std::optional<std::string> value = read(root, subkey, "Path")) {
            for (std::string& piece : splitAtSemicolons(*value)) entries.push_back(std::move(piece));
        }
    }
    return entries;
}

std::optional<std::string> devCppInstallDir(const Reader& read) {
    // Roots form the outer loop, so both key views under the machine root are tried before either
    // under the user's.
    for (const std::intptr_t root : {hkeyLocalMachine, hkeyCurrentUser}) {
        for (const char* subkey : devCppUninstallKeys) {
            const std::optional<std::string> value = read(root, subkey, "UninstallString");
            if (!value) continue;
            const std::string uninstaller = withoutQuotesTrimmed(*value);
            const std::size_t slash = uninstaller.rfind('\\');
            if (slash != std::string::npos && slash > 0) return uninstaller.substr(0, slash);
        }
    }
    return std::nullopt;
}

}  // namespace corvane::env_registry
