#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "core/platform/toolchain.h"

extern char** environ;

namespace corvane {
namespace {

using Clock = std::chrono::steady_clock;

// Two pipe ends, closed with this object.
struct Pipe {
    int read = -1;
    int write = -1;
    ~Pipe() {
        if (read >= 0) close(read);
        if (write >= 0) close(write);
    }
};

// Reads what is there now; false at the end of the stream or on an error.
bool drain(int fd, std::string& into) {
    char buffer[4096];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            into.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

// A child that outlived its limit is not stopped, but someone must reap it when it ends,
// or it would stay a zombie for the launcher's whole life.
void reapLater(pid_t child) {
    std::thread([child] {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

bool fileOrAliasExists(const std::string& path) {
    struct stat info{};
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return true;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::optional<ProcessResult> runWithTimeout(const std::string& executable, const std::vector<std::string>& arguments,
                                            std::chrono::milliseconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    Pipe out;
    Pipe err;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    out.read = fds[0], out.write = fds[1];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    err.read = fds[0], err.write = fds[1];
    // Only our ends wait for nothing; the child writes as to any pipe.
    for (const int fd : {out.read, err.read}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);

    // dup2 clears close-on-exec on the child's copies.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write, 1);
    posix_spawn_file_actions_adddup2(&actions, err.write, 2);

    std::vector<std::string> texts{executable};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    const int spawned = posix_spawn(&child, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return std::nullopt;
    // Ours closed, so the end of the child's output shows as the end of the stream.
    close(out.write), out.write = -1;
    close(err.write), err.write = -1;

    ProcessResult result;
    bool outOpen = true;
    bool errOpen = true;
    while (true) {
        int status = 0;
        pid_t ended = 0;
        while ((ended = waitpid(child, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        if (ended == child) {
            // What it wrote before it ended is in the pipes; a descendant that still holds
            // them open is not waited for.
            if (outOpen) drain(out.read, result.standardOutput);
            if (errOpen) drain(err.read, result.standardError);
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return result;
        }
        if (ended < 0) return std::nullopt;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            reapLater(child);
            return std::nullopt;
        }
        pollfd watched[2];
        nfds_t count = 0;
        if (outOpen) watched[count++] = pollfd{out.read, POLLIN, 0};
        if (errOpen) watched[count++] = pollfd{err.read, POLLIN, 0};
        // Short slices: the end of the process is asked for between them.
        const int slice = static_cast<int>(std::min<long long>(left.count(), 20));
        if (poll(watched, count, slice) > 0) {
            for (nfds_t i = 0; i < count; ++i) {
                if (watched[i].revents == 0) continue;
                const bool isOut = watched[i].fd == out.read;
                if (!drain(watched[i].fd, isOut ? result.standardOutput : result.standardError)) {
                    (isOut ? outOpen : errOpen) = false;
                }
            }
        }
    }
}

}  // namespace corvane
