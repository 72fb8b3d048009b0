// The block as the operating system really shares it, on Linux and (cross-built) on
// Windows under Wine.
#include <gtest/gtest.h>

#include "core/shared_memory/platform_shared_memory.h"
#include "support/peer_process.h"
#include "support/peer_protocol.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace corvane;
using namespace corvane::testing;

namespace {

const char* const tooSmallMessage = "\" eşlenemedi (başka bir simülasyon sürümü açık olabilir)";

// An object of the block's name made by someone else, with the size they chose, kept
// open until the end of the scope.
class ForeignObject {
public:
    ForeignObject(const std::string& name, std::uint32_t size);
    ~ForeignObject();
#ifdef _WIN32
    // False once no process holds a handle to the mapping any more.
    static bool existsAnywhere(const std::string& name);
#else
    // The object's size; -1 when it does not exist.
    static off_t sizeOf(const std::string& name);
#endif

private:
    std::intptr_t m_handle;
#ifdef _WIN32
    HANDLE m_file = INVALID_HANDLE_VALUE;
#endif
};

#ifdef _WIN32
std::wstring wide(const std::string& name) { return std::wstring(name.begin(), name.end()); }

// Backed by a file of exactly `size` bytes: a mapping's size is then the file's, on Windows
// and under Wine alike (Wine rounds paging-file mappings up to whole pages).
ForeignObject::ForeignObject(const std::string& name, std::uint32_t size) {
    wchar_t folder[MAX_PATH];
    wchar_t path[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"cvt", 0, path);
    m_file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (m_file == INVALID_HANDLE_VALUE || SetFilePointer(m_file, static_cast<LONG>(size), nullptr, FILE_BEGIN) != size ||
        !SetEndOfFile(m_file))
        throw std::runtime_error("cannot make the backing file");
    m_handle = reinterpret_cast<std::intptr_t>(
        CreateFileMappingW(m_file, nullptr, PAGE_READWRITE, 0, 0, wide(name).c_str()));
    if (m_handle == 0) throw std::runtime_error("CreateFileMappingW failed");
}
ForeignObject::~ForeignObject() {
    CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    CloseHandle(m_file);
}

bool ForeignObject::existsAnywhere(const std::string& name) {
    const HANDLE handle = OpenFileMappingW(FILE_MAP_READ, FALSE, wide(name).c_str());
    if (handle == nullptr) return false;
    CloseHandle(handle);
    return true;
}
#else
ForeignObject::ForeignObject(const std::string& name, std::uint32_t size) {
    m_handle = ::shm_open(("/" + name).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (m_handle < 0 || ::ftruncate(static_cast<int>(m_handle), size) != 0)
        throw std::runtime_error("shm_open failed");
}
ForeignObject::~ForeignObject() { ::close(static_cast<int>(m_handle)); }

off_t ForeignObject::sizeOf(const std::string& name) {
    const int fd = ::shm_open(("/" + name).c_str(), O_RDONLY, 0);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) return -1;
    ::close(fd);
    return status.st_size;
}

int openDescriptorCount() {
    int count = 0;
    DIR* folder = ::opendir("/proc/self/fd");
    while (::readdir(folder) != nullptr) ++count;
    ::closedir(folder);
    return count;
}
#endif

}  // namespace

TEST(PlatformSharedMemory, OpensTheBlockAnotherProcessCreatedFirst) {
    TestObjectName controlName("control");
    TestObjectName dataName("data");
    auto control = PlatformSharedMemory::openOrCreate(controlName.str());
    PeerProcess peer({"serve", controlName.str(), dataName.str()});
    ASSERT_TRUE(waitUntil([&] { return control->read(1) == 1; })) << "peer never filled its block";

    auto data = PlatformSharedMemory::openOrCreate(dataName.str());
    for (int i = 0; i < SharedMemory::slotCount; ++i) ASSERT_EQ(data->read(i), patternValue(i)) << "slot " << i;

    data->write(control::echoedSlot, -123456789);
    control->write(1, 2);
    EXPECT_EQ(peer.wait(), 0);
    EXPECT_EQ(control->read(2), -123456789) << "the peer did not see our write";
}

TEST(PlatformSharedMemory, CreatesAZeroFilledBlockAndClosesItOnce) {
    TestObjectName name("fresh");
    auto block = PlatformSharedMemory::openOrCreate(name.str());
    for (int i = 0; i < SharedMemory::slotCount; ++i) ASSERT_EQ(block->read(i), 0) << "slot " << i;
    block->write(17, 1717);
    // A second opener in this process shares the same bytes.
    auto second = PlatformSharedMemory::openOrCreate(name.str());
    EXPECT_EQ(second->read(17), 1717);
    second->close();

    block->close();
    block->close();
    EXPECT_EQ(block->read(17), 0);
#ifdef _WIN32
    // Our two handles were the only ones: closing really closed them and the mapping is gone.
    EXPECT_FALSE(ForeignObject::existsAnywhere(name.str()));
#else
    // Never unlinked: a learner's program that reopens the name finds the last values.
    EXPECT_EQ(ForeignObject::sizeOf(name.str()), 1024);
    auto reopened = PlatformSharedMemory::openOrCreate(name.str());
    EXPECT_EQ(reopened->read(17), 1717);
#endif
}

TEST(PlatformSharedMemory, RefusesASmallerObjectAndLeavesNothingOpen) {
    TestObjectName name("small");
    {
        ForeignObject foreign(name.str(), 512);
#ifndef _WIN32
        const int descriptorsBefore = openDescriptorCount();
#endif
        try {
            PlatformSharedMemory::openOrCreate(name.str());
            FAIL() << "a 512-byte object was accepted";
        } catch (const SharedMemoryException& e) {
            EXPECT_EQ(e.message(), "\"" + name.str() + tooSmallMessage);
        }
#ifndef _WIN32
        EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
        // Someone else's object is not resized behind their back.
        EXPECT_EQ(ForeignObject::sizeOf(name.str()), 512);
#endif
    }
#ifdef _WIN32
    // The foreign handle is closed; had the refusal kept one, the mapping would live on.
    EXPECT_FALSE(ForeignObject::existsAnywhere(name.str()));
#endif
}

TEST(PlatformSharedMemoryDeathTest, NameWithSlashOrEmptyIsAProgrammingError) {
    EXPECT_DEATH(PlatformSharedMemory::openOrCreate("torvel/garaj"), "invalid shared object name");
    EXPECT_DEATH(PlatformSharedMemory::openOrCreate(""), "invalid shared object name");
}

