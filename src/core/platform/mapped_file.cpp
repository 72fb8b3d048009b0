#include "core/platform/mapped_file.h"

#include <algorithm>
#include <cstdint>

namespace corvane {

void MappedFile::releaseResident(const void* from, std::size_t length) const {
    const auto begin = std::max(reinterpret_cast<std::uintptr_t>(from), reinterpret_cast<std::uintptr_t>(m_data));
    const auto end =
        std::min(reinterpret_cast<std::uintptr_t>(from) + length, reinterpret_cast<std::uintptr_t>(m_data) + m_size);
    // Only whole pages: the pages at either end may hold bytes something else still reads.
    const std::size_t page = pageSize();
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = end / page * page;
    if (last > first) releasePages(m_data + (first - reinterpret_cast<std::uintptr_t>(m_data)), last - first);
}

}  // namespace corvane
