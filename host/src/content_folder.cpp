/*
 * Maps request paths onto files below one canonical folder and checks raw and decoded request
 * targets for traversal segments. A path is split on '/', each segment is screened, and the joined
 * result is canonicalised and must still lie below the root. A failure comes back as an absent
 * result or false, not an exception; only the constructor throws. The content type comes from a
 * fixed, case-insensitive extension table.
 */
#include "content_folder.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>
#include <system_error>

namespace corvane::host {
namespace {

namespace fs = std::filesystem;

// Compares whole components, not text: with root /srv/site, /srv/site/a is inside but /srv/sitex
// is not, because "sitex" differs from "site". Both paths must already be canonical.
bool isInside(const fs::path& candidate, const fs::path& root) {
    auto rootIt = root.begin();
    auto it = candidate.begin();
    for (; rootIt != root.end(); ++rootIt, ++it) {
        if (it == candidate.end() || *it != *rootIt) return false;
    }
    return true;
}

std::string lower(std::string_view text) {
    std::string result(text);
    // Each char goes through unsigned char, because std::tolower on a negative char value is
    // undefined.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

}  // namespace

ContentFolder::ContentFolder(const fs::path& root) {
    std::error_code error;
    // The root is kept canonical so that resolve can compare it with canonical candidates.
    m_root = fs::canonical(root, error);
    if (error || !fs::is_directory(m_root)) {
        throw std::runtime_error("not a folder: " + root.string());
    }
}

std::optional<fs::path> ContentFolder::resolve(std::string_view relativePath) const {
    fs::path candidate = m_root;
    std::size_t start = 0;
    // Using "<=" also handles the text after the last '/', including an empty tail. Empty segments
    // are skipped, so "a//b" joins as "a/b" and "" yields the root itself.
    while (start <= relativePath.size()) {
        std::size_t end = relativePath.find('/', start);
        if (end == std::string_view::npos) end = relativePath.size();
        const std::string_view segment = relativePath.substr(start, end - start);
        if (segment == "." || segment == ".." || segment.find_first_of("\\:") != std::string_view::npos ||
            segment.find('\0') != std::string_view::npos) {
            return std::nullopt;
        }
        if (!segment.empty()) candidate /= fs::path(std::string(segment));
        start = end + 1;
    }
    // Symbolic links inside the folder may point anywhere; what counts is where they lead.
    std::error_code error;
    // canonical fails for a path that does not exist, so a missing file returns nothing here too.
    const fs::path real = fs::canonical(candidate, error);
    if (error || !isInside(real, m_root)) return std::nullopt;
    return real;
}

bool isSafeRequestPath(std::string_view rawTarget, std::string_view decodedPath) {
    // The query is cut off and the rest lower-cased, so both "%5C" and "%5c" are caught before
    // decoding could hide them.
    const std::string raw = lower(rawTarget.substr(0, rawTarget.find('?')));
    if (raw.find('\\') != std::string::npos || raw.find("%5c") != std::string::npos) return false;
    if (decodedPath.empty() || decodedPath.front() != '/') return false;
    if (decodedPath.find('\0') != std::string_view::npos) return false;
    if (decodedPath.find('\\') != std::string_view::npos) return false;
    // Segments start after the leading '/'. For example, "/a/../b" stops at ".." and returns
    // false, while "/a/" ends with an allowed empty segment.
    std::size_t start = 1;
    while (start <= decodedPath.size()) {
        std::size_t end = decodedPath.find('/', start);
        if (end == std::string_view::npos) end = decodedPath.size();
        const std::string_view segment = decodedPath.substr(start, end - start);
        if (segment == "." || segment == ".." || segment.find(':') != std::string_view::npos) return false;
        start = end + 1;
    }
    return true;
}

std::string mimeTypeFor(const fs::path& file) {
    static const std::map<std::string, std::string> types = {
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".json", "application/json"},
        {".txt", "text/plain; charset=utf-8"},
        {".md", "text/plain; charset=utf-8"},
        {".h", "text/plain; charset=utf-8"},
        {".hpp", "text/plain; charset=utf-8"},
        {".c", "text/plain; charset=utf-8"},
        {".cpp", "text/plain; charset=utf-8"},
        {".py", "text/plain; charset=utf-8"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".webp", "image/webp"},
        {".mp4", "video/mp4"},
        {".webm", "video/webm"},
        {".pdf", "application/pdf"},
    };
    // The extension is lower-cased, so "logo.PNG" is served as image/png. Only the last suffix
    // counts, so "x.tar.gz" and files without an extension fall back to octet-stream.
    const auto it = types.find(lower(file.extension().string()));
    return it != types.end() ? it->second : "application/octet-stream";
}

}  // namespace corvane::host
