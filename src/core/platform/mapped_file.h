#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace corvane {

// A whole file mapped read-only into memory. Its pages come from the system's file cache as
// they are first read, and can be handed back to it when they will not be read again for a
// while: they stop counting against the process then, and reading them later brings them
// back from the file. For large data read once and rarely again, such as pictures that are
// scaled once per window size, that keeps them out of the process's memory without losing
// them.
class MappedFile {
public:
    // The file at `path` (UTF-8) mapped whole; nothing when it is missing, empty or cannot be
    // mapped.
    static std::unique_ptr<MappedFile> open(const std::string& path);

    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* data() const { return m_data; }
    std::size_t size() const { return m_size; }

    // Hands the whole pages within [from, from + length) back to the file cache. A range (or
    // the part of it) outside the mapping is left alone, so any pointer may be passed.
    void releaseResident(const void* from, std::size_t length) const;

private:
    MappedFile(const unsigned char* data, std::size_t size) : m_data(data), m_size(size) {}

    // The system's: the page size, and handing back whole pages starting at `start`.
    static std::size_t pageSize();
    static void releasePages(const unsigned char* start, std::size_t length);

    const unsigned char* m_data;
    std::size_t m_size;
};

}  // namespace corvane
