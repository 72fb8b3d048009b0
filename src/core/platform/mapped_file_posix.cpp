#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/platform/mapped_file.h"

namespace corvane {

std::unique_ptr<MappedFile> MappedFile::open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat status {};
    void* data = MAP_FAILED;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        data = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_SHARED, fd, 0);
    // The mapping keeps the file; the descriptor is no longer needed.
    ::close(fd);
    if (data == MAP_FAILED) return nullptr;
    return std::unique_ptr<MappedFile>(
        new MappedFile(static_cast<const unsigned char*>(data), static_cast<std::size_t>(status.st_size)));
}

MappedFile::~MappedFile() { ::munmap(const_cast<unsigned char*>(m_data), m_size); }

std::size_t MappedFile::pageSize() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

void MappedFile::releasePages(const unsigned char* start, std::size_t length) {
    // A shared mapping of a file: the pages leave the process, the file cache keeps them.
    ::madvise(const_cast<unsigned char*>(start), length, MADV_DONTNEED);
}

}  // namespace corvane
