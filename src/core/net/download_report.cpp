/*
 * Keeps failed paths unique by a linear search on the exact relative path: recording a known path
 * replaces its reason in place, and a lookup gives that path's reason or nothing.
 */
#include "core/net/download_report.h"

#include <algorithm>

namespace corvane {

void DownloadReport::recordFailure(const QString& file, QString reason) {
    const auto it = std::find_if(failed.begin(), failed.end(), [&](const auto& entry) { return entry.first == file; });
    if (it != failed.end()) {
        it->second = std::move(reason);
    } else {
        failed.emplace_back(file, std::move(reason));
    }
}

std::optional<QString> DownloadReport::reasonFor(const QString& file) const {
    const auto it = std::find_if(failed.begin(), failed.end(), [&](const auto& entry) { return entry.first == file; });
    if (it == failed.end()) return std::nullopt;
    return it->second;
}

}  // namespace corvane
