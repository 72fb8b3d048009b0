#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace corvane::host {

// SHA-256 (64 lower-case hexadecimal digits) of files, remembered until a file's size or
// modification time changes: an installer is large and the manifest names it on every call.
class FileDigests {
public:
    // Throws std::runtime_error when the file cannot be read.
    std::string sha256Of(const std::filesystem::path& file);

private:
    struct Entry {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        std::string digest;
    };
    std::mutex m_mutex;
    std::map<std::filesystem::path, Entry> m_entries;
};

std::string sha256Hex(std::string_view bytes);

}  // namespace corvane::host
