#include <windows.h>

#include "core/platform/mapped_file.h"
#include "core/platform/wide_string.h"

namespace corvane {

std::unique_ptr<MappedFile> MappedFile::open(const std::string& path) {
    const auto file = reinterpret_cast<HANDLE>(withWideString(path, [](const char16_t* name) {
        return reinterpret_cast<std::intptr_t>(::CreateFileW(reinterpret_cast<LPCWSTR>(name), GENERIC_READ,
                                                             FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                             FILE_ATTRIBUTE_NORMAL, nullptr));
    }));
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER size{};
    HANDLE mapping = nullptr;
    if (::GetFileSizeEx(file, &size) && size.QuadPart > 0)
        mapping = ::CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    void* data = mapping != nullptr ? ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
    // The view keeps the mapping and the file; the handles are no longer needed.
    if (mapping != nullptr) ::CloseHandle(mapping);
    ::CloseHandle(file);
    if (data == nullptr) return nullptr;
    return std::unique_ptr<MappedFile>(
        new MappedFile(static_cast<const unsigned char*>(data), static_cast<std::size_t>(size.QuadPart)));
}

MappedFile::~MappedFile() { ::UnmapViewOfFile(m_data); }

std::size_t MappedFile::pageSize() {
    SYSTEM_INFO info{};
    ::GetSystemInfo(&info);
    return info.dwPageSize;
}

void MappedFile::releasePages(const unsigned char* start, std::size_t length) {
    // Unlocking pages that were never locked takes them out of the working set (and fails
    // with ERROR_NOT_LOCKED, which is expected); the file mapping keeps their contents.
    ::VirtualUnlock(const_cast<unsigned char*>(start), length);
}

}  // namespace corvane
