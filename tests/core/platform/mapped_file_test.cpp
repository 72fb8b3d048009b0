#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/platform/mapped_file.h"

#ifdef __linux__
#include <sstream>
#endif

using namespace corvane;

namespace {

// A file of `size` bytes, each its offset's low byte, in a folder removed afterwards.
class BytesFile {
public:
    explicit BytesFile(std::size_t size) {
        m_folder = std::filesystem::temp_directory_path() /
                   ("corvane-mapped-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(m_folder);
        // A name beyond ASCII: the path is UTF-8 on every system.
        const std::filesystem::path file = m_folder / u8"ağ.bin";
        const std::u8string name = file.u8string();
        m_path.assign(name.begin(), name.end());
        std::ofstream out(file, std::ios::binary);
        for (std::size_t i = 0; i < size; ++i) out.put(static_cast<char>(i & 0xFF));
    }
    ~BytesFile() { std::filesystem::remove_all(m_folder); }
    const std::string& path() const { return m_path; }

private:
    std::filesystem::path m_folder;
    std::string m_path;
};

bool holdsOffsets(const MappedFile& file) {
    for (std::size_t i = 0; i < file.size(); ++i)
        if (file.data()[i] != static_cast<unsigned char>(i & 0xFF)) return false;
    return true;
}

#ifdef __linux__
// The resident kilobytes of the mapping that starts at `start`, from the kernel's own account.
long residentKiB(const void* start) {
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(maps, line)) {
        std::uintptr_t from = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash && dash == '-') {
            inside = from == reinterpret_cast<std::uintptr_t>(start);
        } else if (inside && line.rfind("Rss:", 0) == 0) {
            return std::stol(line.substr(4));
        }
    }
    return -1;
}
#endif

}  // namespace

TEST(MappedFile, MapsTheWholeFileAndKeepsItThroughReleases) {
    const BytesFile bytes(1 << 20);
    const auto file = MappedFile::open(bytes.path());
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->size(), std::size_t{1} << 20);
    EXPECT_TRUE(holdsOffsets(*file));

    // Ranges inside, around the ends, outside and empty: none loses a byte.
    const unsigned char* data = file->data();
    file->releaseResident(data + 1000, 300000);
    file->releaseResident(data - 4096, 8192);
    file->releaseResident(data + file->size() - 100, 10000);
    file->releaseResident(data + 2 * file->size(), 4096);
    file->releaseResident(data, 0);
    EXPECT_TRUE(holdsOffsets(*file));

#ifdef __linux__
    // Read whole, the mapping is resident; handed back, it is not, and reading brings it back.
    EXPECT_GE(residentKiB(data), 1000);
    file->releaseResident(data, file->size());
    EXPECT_EQ(residentKiB(data), 0);
    EXPECT_TRUE(holdsOffsets(*file));
    EXPECT_GE(residentKiB(data), 1000);
#endif
}

TEST(MappedFile, RefusesAMissingOrEmptyFile) {
    const BytesFile empty(0);
    EXPECT_EQ(MappedFile::open(empty.path()), nullptr);
    EXPECT_EQ(MappedFile::open(empty.path() + ".missing"), nullptr);
    const std::u8string folder = std::filesystem::temp_directory_path().u8string();
    EXPECT_EQ(MappedFile::open(std::string(folder.begin(), folder.end())), nullptr);
}
