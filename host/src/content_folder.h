#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::host {

// Maps URL paths to files under one folder, and never to anything outside it: requests are
// outside input, and a path with "..", a backslash or a drive-like segment, or one that a
// symbolic link leads out of the folder, names nothing.
class ContentFolder {
public:
    // Throws std::runtime_error when `root` is not an existing folder.
    explicit ContentFolder(const std::filesystem::path& root);

    const std::filesystem::path& root() const { return m_root; }

    // The existing file or folder named by a decoded URL path below the folder ("a/b.html",
    // "" for the folder itself), or absent when the path is unsafe or names nothing.
    std::optional<std::filesystem::path> resolve(std::string_view relativePath) const;

private:
    std::filesystem::path m_root;  // canonical
};

// Whether a request's raw target and its decoded path are free of traversal tricks: no ".."
// or "." segment, no backslash (raw or %5C), no NUL, no ":" (a drive on Windows).
bool isSafeRequestPath(std::string_view rawTarget, std::string_view decodedPath);

// The Content-Type under which a file is served, from its extension.
std::string mimeTypeFor(const std::filesystem::path& file);

}  // namespace corvane::host
