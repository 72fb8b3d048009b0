// The update check and the installer download against a real corvane-host: the manifest's
// failures mapped to the check's errors, and the download's hash, progress and clean-up
// under the host's faults.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/net/update_service.h"
#include "support/host_process.h"
#include "support/throwaway_ca.h"

namespace corvane {
namespace {

using testing::HostProcess;
using testing::runTask;

// Relative path of the installer: served() builds its URL from it, and servedInstaller() reads the
// same file from the host's content folder, so the expected hash matches what is downloaded.
const QString setupPath = QStringLiteral("setup/Corvane-Setup-2.1.5.exe");

// Reads the bytes the host serves straight from its public content folder, and throws if they are
// absent so no test compares against a file that is not there.
QByteArray servedInstaller() {
    QFile file(QStringLiteral(CORVANE_HOST_CONTENT "/public/") + setupPath);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("the host's installer is missing");
    return file.readAll();
}

class UpdateServiceTest : public ::testing::Test {
protected:
    // One host process serves the whole suite; each test only changes its faults, and the
    // fixture's destructor resets them.
    static void SetUpTestSuite() { host = new HostProcess(); }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
    }

    // The 1500 ms limit is what lets the 4000 ms stall case fail as a transport error. The members
    // are built in declaration order: api, then libraries (with options() from the already running
    // host), then updates, which uses both.
    UpdateServiceTest() : api(std::chrono::milliseconds(1500)), libraries(api, options()), updates(api, libraries) {}
    // Clearing the faults after every test keeps one test's fault JSON from reaching the next one
    // on the shared host.
    ~UpdateServiceTest() override { host->setFaults({}); }

    static LibraryServiceOptions options() {
        LibraryServiceOptions options = LibraryServiceOptions::defaults();
        options.endpoints = host->endpoints();
        return options;
    }

    // Describes an update to 2.2.0 at the host's installer URL. With no hash given, it uses the
    // real SHA-256 of the served file as lowercase hex, so a caller passing 64 zeros gets a hash
    // that cannot match.
    UpdateInfo served(QString sha256 = {}) const {
        if (sha256.isEmpty())
            sha256 = QString::fromLatin1(QCryptographicHash::hash(servedInstaller(), QCryptographicHash::Sha256).toHex());
        return UpdateInfo{AppVersion(2, 2, 0), host->url(setupPath), sha256};
    }

    // The path download() is expected to return and write: the folder joined with the installer
    // file name for version 2.2.0.
    QString target() const { return QDir(folder.path()).filePath(UpdateService::installerFileName(AppVersion(2, 2, 0))); }

    static HostProcess* host;
    ApiClient api;
    LibraryService libraries;
    UpdateService updates;
    QTemporaryDir folder;
    // Each progress call appends a (received, total) pair, so tests can check the order of the
    // calls and the final pair.
    std::vector<std::pair<qint64, qint64>> steps;
    UpdateProgress record = [this](qint64 received, qint64 total) { steps.emplace_back(received, total); };
};

HostProcess* UpdateServiceTest::host = nullptr;

TEST_F(UpdateServiceTest, MapsEveryManifestFailureToTheChecksErrorAndJudgesAnAcceptedOne) {
    struct Case {
        const char* faults;
        const char* expected;
    };
    // This host speaks plain http, so a newer installer it announces is refused as unsafe.
    const Case cases[] = {
        {R"({"manifest": {"setup_version": "2.1.5"}})", "upToDate"},
        {R"({"manifest": {"setup_version": "2.1.4"}})", "upToDate"},
        {R"({"manifest": {"setup_version": "2.2.0"}})", "security"},
        {R"({"manifest": {"setup_version": "2.2"}})", "rejected"},
        {R"({"manifest": {"reject": "texts"}})", "rejected"},
        {R"({"manifest": {"clock_skew": 3600}})", "security"},
        {R"({"manifest": {"bad_signature": true}})", "security"},
        {R"({"manifest": {"message_blank": true}})", "security"},
        {R"({"paths": {"/userapi/getlibs": {"status": 503}}})", "network"},
    };
    // Each case sets its faults, checks from 2.1.5 and turns the result into a name. Any error
    // other than network or rejected reads as security, and a result that is neither UpToDate nor
    // a failure stays available, which no case expects.
    for (const Case& c : cases) {
        host->setFaults(c.faults);
        const UpdateCheck check = runTask(updates.check(AppVersion(2, 1, 5)));
        std::string seen = "available";
        if (std::holds_alternative<UpToDate>(check)) seen = "upToDate";
        if (const auto* failed = std::get_if<UpdateCheckFailed>(&check)) {
            seen = failed->error == UpdateCheckError::network    ? "network"
                   : failed->error == UpdateCheckError::rejected ? "rejected"
                                                                 : "security";
        }
        EXPECT_EQ(seen, c.expected) << c.faults;
    }
}

TEST_F(UpdateServiceTest, AnInstallerOverHttpsIsOfferedWithItsAddressAndHash) {
    const testing::ThrowAwayCa ca;
    // A second host, on TLS and announcing 2.2.0; its newer installer is offered because it comes
    // over https.
    HostProcess secure({"--tls-cert", ca.hostCertificate(), "--tls-key", ca.hostKey(), "--setup-version", "2.2.0"});
    const testing::TrustedCa trust(ca.caCertificate());
    ApiClient secureApi;
    LibraryServiceOptions secureOptions = LibraryServiceOptions::defaults();
    secureOptions.endpoints = secure.endpoints();
    LibraryService secureLibraries(secureApi, secureOptions);
    UpdateService secureUpdates(secureApi, secureLibraries);

    const UpdateCheck check = runTask(secureUpdates.check(AppVersion(2, 1, 5)));
    ASSERT_TRUE(std::holds_alternative<UpdateAvailable>(check));
    const UpdateInfo& info = std::get<UpdateAvailable>(check).info;
    EXPECT_EQ(info.version, AppVersion(2, 2, 0));
    EXPECT_EQ(info.url, secure.url(setupPath));
    // The offered hash must equal the SHA-256 that served() computes from the file on disk.
    EXPECT_EQ(info.sha256, served().sha256);
}

TEST_F(UpdateServiceTest, WritesTheVerifiedInstallerOverAnOlderFileAndReportsEveryChunk) {
    const QByteArray bytes = servedInstaller();
    QFile older(target());
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write(QByteArray(bytes.size() * 3, 'x'));  // longer, so truncation shows
    older.close();
    // 64-byte chunks sent 5 ms apart, so the body arrives in several pieces and progress is
    // reported more than once.
    host->setFaults(R"({"paths": {"*": {"chunk": 64, "pace_ms": 5}}})");

    const QString file = runTask(updates.download(served(), folder.path(), record));

    EXPECT_EQ(file, target());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), bytes);
    ASSERT_GE(steps.size(), 2u) << "the body came in more than one chunk";
    // The received count must grow strictly, and the last pair must give the full size for both
    // received and total.
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i].first, steps[i - 1].first);
    EXPECT_EQ(steps.back(), std::make_pair(qint64(bytes.size()), qint64(bytes.size())));
}

TEST_F(UpdateServiceTest, AReplyWithoutALengthReportsATotalOfZero) {
    // With no_length the reply carries no length, so total is 0 on every step while received still
    // reaches the whole size.
    host->setFaults(R"({"paths": {"*": {"no_length": true, "chunk": 64}}})");
    runTask(updates.download(served(), folder.path(), record));
    ASSERT_FALSE(steps.empty());
    for (const auto& [received, total] : steps) EXPECT_EQ(total, 0) << received;
    EXPECT_EQ(steps.back().first, servedInstaller().size());
}

TEST_F(UpdateServiceTest, AHashOfAnotherFileDeletesTheFileAsAnIntegrityFailure) {
    try {
        // 64 zeros make a well-formed hash that the served file does not have.
        runTask(updates.download(served(QString(64, QLatin1Char('0'))), folder.path(), record));
        FAIL() << "a file with another hash was accepted";
    } catch (const UpdateException& failure) {
        EXPECT_TRUE(failure.integrity());
        EXPECT_EQ(failure.message(), QStringLiteral("sha256 uyuşmazlığı"));
        EXPECT_STREQ(failure.what(), "UpdateException: sha256 uyuşmazlığı");
    }
    // After a mismatch, the written file must be gone.
    EXPECT_FALSE(QFile::exists(target()));
    EXPECT_FALSE(steps.empty()) << "the whole file came before the hash was compared";
}

TEST_F(UpdateServiceTest, TransportFailuresLeaveNoFileBehind) {
    struct Case {
        const char* faults;
        bool partial;  // some bytes were written before it failed
    };
    const Case cases[] = {
        // Half of the body, then silence longer than the client's time limit.
        {R"({"paths": {"*": {"chunk": 64, "stall_after": 160, "stall_ms": 4000}}})", true},
        {R"({"paths": {"*": {"status": 404}}})", false},
    };
    for (const Case& c : cases) {
        // steps is cleared for each case so that partial reflects only that case: the stall writes
        // 160 bytes before the 1500 ms limit ends the download, while the 404 writes none.
        steps.clear();
        host->setFaults(c.faults);
        try {
            runTask(updates.download(served(), folder.path(), record));
            ADD_FAILURE() << c.faults << ": the download succeeded";
        } catch (const UpdateException& failure) {
            // Transport failures must not count as integrity failures, and each must still carry a
            // message.
            EXPECT_FALSE(failure.integrity()) << c.faults;
            EXPECT_FALSE(failure.message().isEmpty()) << c.faults;
        }
        EXPECT_FALSE(QFile::exists(target())) << c.faults;
        EXPECT_EQ(!steps.empty(), c.partial) << c.faults;
    }
}

TEST_F(UpdateServiceTest, AFolderThatCannotBeMadeIsADownloadFailure) {
    // A plain file named file; a folder beneath it cannot be made, so the download has to fail
    // before anything is fetched.
    QFile blocker(QDir(folder.path()).filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        runTask(updates.download(served(), blocker.fileName() + QStringLiteral("/corvane_update"), record));
        FAIL() << "a folder under a file was made";
    } catch (const UpdateException& failure) {
        EXPECT_FALSE(failure.integrity());
    }
    EXPECT_TRUE(steps.empty()) << "nothing was fetched";
}

}  // namespace
}  // namespace corvane
