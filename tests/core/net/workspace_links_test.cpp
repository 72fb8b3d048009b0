// Symbolic links inside the learner's folder: a library file whose path passes through one is
// refused like a path that leaves the folder, and nothing is written where the link points.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "core/net/library_service.h"
#include "support/host_process.h"

namespace corvane {
namespace {

using testing::HostProcess;
using testing::runTask;

// Returns an empty array when the file cannot be opened, so a missing file and an empty one look
// the same to the checks.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // ASSERT_TRUE returns only from this helper, so a failed open is recorded as a failure but the
    // calling setup or test carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class WorkspaceLinksTest : public ::testing::Test {
protected:
    // Builds the host's content folder: a manifest listing five library files, each present under
    // "files". With every file present on the host, any refusal must come from the path checks on
    // the project side.
    void SetUp() override {
        ASSERT_TRUE(content.isValid() && outside.isValid() && project.isValid());
        const QDir root(content.path());
        root.mkpath(QStringLiteral("public/setup"));
        root.mkpath(QStringLiteral("files/lib"));
        write(root.filePath(QStringLiteral("public/setup/setup.exe")), "kurulum");
        for (const char* name : {"lib/sim.h", "lib/new/deep.h", "corvane.h", "dangling.h", "ok.h"}) {
            // Creates each name's parent folder first ("lib/new" for deep.h, the "files" folder
            // itself for top-level names), so that write can open the file.
            QDir(root.filePath(QStringLiteral("files"))).mkpath(QFileInfo(QString::fromLatin1(name)).path());
            write(root.filePath(QStringLiteral("files/") + QString::fromLatin1(name)), "from the host");
        }
        write(root.filePath(QStringLiteral("manifest.json")), R"({
  "dosya_dizin": "libs",
  "library_source": "files",
  "lib_c": ["lib/sim.h", "lib/new/deep.h", "corvane.h", "dangling.h", "ok.h"],
  "architectures": ["x86", "x64", "arm64"],
  "setup": {"version": "2.1.5", "file": "setup/setup.exe"}
})");
        // The host is started on the content folder only after every file it will serve exists.
        host = std::make_unique<HostProcess>(QStringList{QStringLiteral("--content"), content.path()});
    }

    QString inProject(const QString& name) const { return QDir(project.path()).filePath(name); }
    QString inOutside(const QString& name) const { return QDir(outside.path()).filePath(name); }

    QTemporaryDir content;
    QTemporaryDir outside;
    QTemporaryDir project;
    // Declared after the folders, so it is destroyed first: the host stops before its content
    // folder is removed.
    std::unique_ptr<HostProcess> host;
};

TEST_F(WorkspaceLinksTest, PathsThroughLinksAreRefusedAndNothingIsWrittenWhereTheyPoint) {
    // A folder link, a file link and a link to nothing, all leading out of the project.
    write(inOutside(QStringLiteral("corvane.h")), "the learner's own file elsewhere");
    // QFile::link takes the target first and the link name second, so "lib" in the project becomes
    // a link to the outside folder. Both lib paths then pass through it, including "lib/new",
    // which does not exist there.
    ASSERT_TRUE(QFile::link(outside.path(), inProject(QStringLiteral("lib"))));
    ASSERT_TRUE(QFile::link(inOutside(QStringLiteral("corvane.h")), inProject(QStringLiteral("corvane.h"))));
    // A link whose target does not exist, so writing through it would create missing.h in the
    // outside folder.
    ASSERT_TRUE(QFile::link(inOutside(QStringLiteral("missing.h")), inProject(QStringLiteral("dangling.h"))));

    ApiClient api;
    LibraryServiceOptions options = LibraryServiceOptions::defaults();
    options.endpoints = host->endpoints();
    LibraryService library(api, options);
    const LibraryManifest manifest = runTask(library.fetchManifest());
    const DownloadReport report = runTask(library.download(manifest, {true, false}, project.path(), {}));

    for (const char* refused : {"lib/sim.h", "lib/new/deep.h", "corvane.h", "dangling.h"}) {
        // All four linked paths get the same refusal reason, whether the link points to a folder,
        // to a file, or to nothing.
        EXPECT_EQ(report.reasonFor(QString::fromLatin1(refused)), QStringLiteral("geçersiz yol")) << refused;
    }
    EXPECT_EQ(report.downloaded, QStringList({"ok.h"}));
    EXPECT_EQ(fileBytes(inProject(QStringLiteral("ok.h"))), QByteArray("from the host"));
    // Where the links point, everything is as it was.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"corvane.h"}));
    EXPECT_EQ(fileBytes(inOutside(QStringLiteral("corvane.h"))), QByteArray("the learner's own file elsewhere"));
    // The link itself is left in place and not replaced by a regular file.
    EXPECT_TRUE(QFileInfo(inProject(QStringLiteral("corvane.h"))).isSymbolicLink());
}

}  // namespace
}  // namespace corvane
