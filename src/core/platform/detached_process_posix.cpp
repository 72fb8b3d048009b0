#include "core/platform/detached_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace corvane {
namespace {

// Everything below runs between fork and exec in a copy of a threaded process, so it calls
// only functions that are safe there (no allocation, no locks).

[[noreturn]] void reportAndExit(int pipe, int error) {
    while (write(pipe, &error, sizeof error) < 0 && errno == EINTR) {
    }
    _exit(127);
}

void closeInheritedFiles(int keep) {
    rlimit limit{};
    const rlim_t highest = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                               ? limit.rlim_cur
                               : 65536;
    for (rlim_t fd = 3; fd < highest; ++fd)
        if (static_cast<int>(fd) != keep) close(static_cast<int>(fd));
}

[[noreturn]] void becomeProgram(const char* program, char* const* argv, int errorPipe) {
    if (setsid() < 0) reportAndExit(errorPipe, errno);
    // A second fork: the program is then nobody's child but init's, so it never lingers as
    // a zombie of ours, and it cannot take a terminal as its controlling one again.
    const pid_t grandchild = fork();
    if (grandchild < 0) reportAndExit(errorPipe, errno);
    if (grandchild > 0) _exit(0);

    const int null = open("/dev/null", O_RDWR);
    if (null < 0) reportAndExit(errorPipe, errno);
    for (int stream = 0; stream < 3; ++stream)
        if (dup2(null, stream) < 0) reportAndExit(errorPipe, errno);
    closeInheritedFiles(errorPipe);

    // The program starts with the signals as a fresh process has them, whatever we block or ignore.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD}) signal(sig, SIG_DFL);

    execv(program, argv);
    reportAndExit(errorPipe, errno);
}

}  // namespace

std::optional<std::string> startDetachedProcess(const std::string& program, const std::vector<std::string>& arguments) {
    // Built before forking: the child may not allocate.
    std::vector<std::string> texts{program};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    // The exec closes the pipe (close-on-exec); an errno arrives through it only on failure.
    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) return std::strerror(errno);

    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        close(errorPipe[0]);
        close(errorPipe[1]);
        return std::strerror(error);
    }
    if (child == 0) {
        close(errorPipe[0]);
        becomeProgram(program.c_str(), argv.data(), errorPipe[1]);
    }

    close(errorPipe[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    do {
        got = read(errorPipe[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(errorPipe[0]);
    if (got == static_cast<ssize_t>(sizeof error)) return std::strerror(error);
    return std::nullopt;
}

}  // namespace corvane
