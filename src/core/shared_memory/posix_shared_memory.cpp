#include "core/shared_memory/posix_shared_memory.h"

#ifndef _WIN32

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/platform/object_name.h"

namespace corvane {
namespace {

// Closes the descriptor on every path out of openOrCreate: the mapping outlives it.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// The object's size, growing an empty one (just created here or by another program that
// has not sized it yet) to a whole block. -1 when the size cannot be read or set.
off_t sizedToBlock(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return -1;
    if (status.st_size != 0) return status.st_size;
    if (::ftruncate(fd, static_cast<off_t>(SharedMemory::byteSize)) != 0) return -1;
    return static_cast<off_t>(SharedMemory::byteSize);
}

}  // namespace

std::unique_ptr<PosixSharedMemory> PosixSharedMemory::openOrCreate(const std::string& name) {
    requirePlainObjectName(name);
    const FileDescriptor fd(::shm_open(("/" + name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (fd.get() < 0) throw SharedMemoryException::notCreated(name);

    // Touching bytes past the end of a smaller object would kill the process with SIGBUS,
    // so a short object is refused as a view that cannot be mapped.
    const off_t size = sizedToBlock(fd.get());
    if (size < static_cast<off_t>(byteSize)) throw SharedMemoryException::notMapped(name);

    void* view = ::mmap(nullptr, byteSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0);
    if (view == MAP_FAILED) throw SharedMemoryException::notMapped(name);
    return std::unique_ptr<PosixSharedMemory>(new PosixSharedMemory(view));
}

PosixSharedMemory::PosixSharedMemory(void* view) : m_view(view) {
    // mmap returns page-aligned addresses, so every slot is 4-byte aligned.
    attach(static_cast<std::int32_t*>(view));
}

PosixSharedMemory::~PosixSharedMemory() { close(); }

void PosixSharedMemory::release() { ::munmap(m_view, byteSize); }

}  // namespace corvane

#endif
