#include "tool_folders.h"

#include <fstream>
#include <random>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <limits.h>
#include <unistd.h>
#endif

namespace corvane::testing {

namespace fs = std::filesystem;

fs::path fakeToolPath() {
#ifdef _WIN32
    wchar_t own[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, own, MAX_PATH);
    return fs::path(std::wstring(own, length)).parent_path() / "fake_tool.exe";
#else
    char own[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", own, sizeof own - 1);
    if (length <= 0) throw std::runtime_error("cannot find the test executable");
    return fs::path(std::string(own, static_cast<std::size_t>(length))).parent_path() / "fake_tool";
#endif
}

ToolFolders::ToolFolders() {
    std::random_device random;
    m_root = fs::temp_directory_path() / ("corvane-tools-" + std::to_string(random()));
    fs::create_directories(m_root);
}

ToolFolders::~ToolFolders() {
    std::error_code ignored;
    // Removal errors are ignored so the destructor never throws.
    fs::remove_all(m_root, ignored);
}

std::string ToolFolders::add(const std::string& folder, const std::string& name, const std::string& script) {
    const fs::path where = m_root / fs::path(folder).make_preferred();
    fs::create_directories(where);
    fs::copy_file(fakeToolPath(), where / name, fs::copy_options::overwrite_existing);
    std::ofstream(where / (name + ".txt")) << script;
    return where.string();
}

std::string ToolFolders::path(const std::string& relative) const { return (m_root / relative).string(); }

}  // namespace corvane::testing
