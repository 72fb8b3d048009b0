#pragma once

#include <filesystem>
#include <string>

namespace corvane::testing {

// A temporary folder of tool folders, each holding copies of the fake_tool stand-in under
// the names a search looks for, with the script that tells each copy what to do. Removed
// with this object.
class ToolFolders {
public:
    ToolFolders();
    ~ToolFolders();
    ToolFolders(const ToolFolders&) = delete;
    ToolFolders& operator=(const ToolFolders&) = delete;

    // Puts a stand-in named `name` into the folder `folder` (made if needed) that runs
    // `script`; returns the folder's path.
    std::string add(const std::string& folder, const std::string& name, const std::string& script);
    // A path inside the root, for marks.
    std::string path(const std::string& relative) const;

    const std::filesystem::path& root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

// The stand-in's file name beside the running test executable.
std::filesystem::path fakeToolPath();

}  // namespace corvane::testing
