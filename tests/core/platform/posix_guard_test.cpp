// Linux specifics of the guard and the block: where the lock file lives, who may own its
// folder, and what a child process inherits.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "core/platform/single_instance.h"
#include "core/shared_memory/posix_shared_memory.h"
#include "support/peer_process.h"

extern char** environ;

using namespace corvane;
using namespace corvane::testing;
namespace fs = std::filesystem;

namespace {

std::optional<std::string> getEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void restoreEnv(const char* name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

mode_t permissions(const fs::path& path) {
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// Points $XDG_RUNTIME_DIR and $TMPDIR at folders of this test alone.
class LockFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/corvane-guard-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
        runtime = m_root / "runtime";
        temp = m_root / "temp";
        fs::create_directory(runtime);
        fs::create_directory(temp);
        ::chmod(runtime.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("TMPDIR", temp.c_str(), 1);
    }
    void TearDown() override {
        restoreEnv("XDG_RUNTIME_DIR", m_savedRuntime);
        restoreEnv("TMPDIR", m_savedTemp);
        fs::remove_all(m_root);
    }

    fs::path lockFile(const fs::path& folder) const { return folder / ("corvane_" + id + ".lock"); }
    fs::path userTempFolder() const { return temp / ("corvane-" + std::to_string(::geteuid())); }

    const std::string id = "garage";
    fs::path runtime;
    fs::path temp;

private:
    std::optional<std::string> m_savedRuntime = getEnv("XDG_RUNTIME_DIR");
    std::optional<std::string> m_savedTemp = getEnv("TMPDIR");
    fs::path m_root;
};

}  // namespace

TEST_F(LockFolder, TheGuardIsAnExclusiveLockInTheRuntimeFolder) {
    auto guard = SingleInstance::tryAcquire(id);
    ASSERT_TRUE(guard);
    ASSERT_TRUE(fs::exists(lockFile(runtime)));
    EXPECT_EQ(permissions(lockFile(runtime)), 0600);
    const int other = ::open(lockFile(runtime).c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_NE(::flock(other, LOCK_SH | LOCK_NB), 0);
    guard->release();
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
    // The file stays: deleting a lock file lets two processes lock two different files.
    EXPECT_TRUE(fs::exists(lockFile(runtime)));
}

// isRunning in another process holds a shared lock for an instant; a start that meets
// that instant must still get the guard.
TEST_F(LockFolder, AQuestionInProgressDoesNotRefuseTheGuard) {
    SingleInstance::tryAcquire(id);  // makes the lock file
    const int asker = ::open(lockFile(runtime).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(asker, LOCK_SH | LOCK_NB), 0);
    std::thread answer([asker] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::flock(asker, LOCK_UN);
    });
    auto guard = SingleInstance::tryAcquire(id);
    answer.join();
    ::close(asker);
    EXPECT_TRUE(guard);
}

TEST_F(LockFolder, WithoutARuntimeFolderAPrivateTempFolderIsUsed) {
    ::unsetenv("XDG_RUNTIME_DIR");
    auto guard = SingleInstance::tryAcquire(id);
    ASSERT_TRUE(guard);
    EXPECT_EQ(permissions(userTempFolder()), 0700);
    EXPECT_TRUE(fs::exists(lockFile(userTempFolder())));
    EXPECT_TRUE(SingleInstance::isRunning(id));
}

TEST_F(LockFolder, FoldersOthersCouldWriteAreNotTrusted) {
    // A runtime folder open to others is passed over for the private temp folder.
    ::chmod(runtime.c_str(), 0777);
    auto guard = SingleInstance::tryAcquire(id);
    ASSERT_TRUE(guard);
    EXPECT_FALSE(fs::exists(lockFile(runtime)));
    EXPECT_TRUE(fs::exists(lockFile(userTempFolder())));
    guard.reset();

    // A temp folder planted as a symlink elsewhere gives no guard at all.
    fs::remove_all(userTempFolder());
    const fs::path elsewhere = temp / "elsewhere";
    fs::create_directory(elsewhere);
    ::chmod(elsewhere.c_str(), 0700);
    fs::create_directory_symlink(elsewhere, userTempFolder());
    EXPECT_FALSE(SingleInstance::tryAcquire(id));
    EXPECT_FALSE(SingleInstance::isRunning(id));
    EXPECT_FALSE(fs::exists(lockFile(elsewhere)));
}

TEST_F(LockFolder, AChildProcessDoesNotInheritTheGuard) {
    auto guard = SingleInstance::tryAcquire(id);
    ASSERT_TRUE(guard);
    pid_t child = 0;
    char sleepPath[] = "/bin/sleep";
    char seconds[] = "30";
    char* argv[] = {sleepPath, seconds, nullptr};
    ASSERT_EQ(::posix_spawn(&child, sleepPath, nullptr, nullptr, argv, environ), 0);
    guard->release();
    // Had the child inherited the descriptor, the lock would live as long as the child.
    EXPECT_FALSE(SingleInstance::isRunning(id));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST(PosixSharedMemory, CreatesTheObjectForThisUserOnly) {
    TestObjectName name("mode");
    auto block = PosixSharedMemory::openOrCreate(name.str());
    const int fd = ::shm_open(("/" + name.str()).c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    struct stat status {};
    ASSERT_EQ(::fstat(fd, &status), 0);
    ::close(fd);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(status.st_size, 1024);
}
