#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace corvane {

// What one run of downloading library files did.
struct DownloadReport {
    // Relative paths, as the manifest lists them, whose files were written, in run order.
    QStringList downloaded;
    // Relative path → why it was not written, in the order the paths first failed. A path
    // that fails again keeps its place and takes the later reason.
    std::vector<std::pair<QString, QString>> failed;

    // Every file written and at least one of them: a run with nothing to do is not ok.
    bool ok() const { return failed.empty() && !downloaded.isEmpty(); }

    void recordFailure(const QString& file, QString reason);
    std::optional<QString> reasonFor(const QString& file) const;
};

}  // namespace corvane
