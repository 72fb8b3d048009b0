#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::testing {

// A second process of this test suite: platform_peer, found beside the running test
// executable, started with the given arguments. Killed and reaped on destruction if it is
// still running.
class PeerProcess {
public:
    explicit PeerProcess(const std::vector<std::string>& arguments);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Waits for the end; the exit code, or a negative number when it died of a signal.
    int wait();
    // Ends it at once, without letting it clean up (SIGKILL, TerminateProcess), and reaps it.
    void kill();

private:
    std::intptr_t m_process = 0;
    bool m_running = false;
};

// A name no other test run uses at the same time (the pid is part of it); on Linux the
// object is unlinked when the name goes out of scope, since the blocks never unlink
// themselves.
class TestObjectName {
public:
    explicit TestObjectName(const std::string& tag);
    ~TestObjectName();
    TestObjectName(const TestObjectName&) = delete;
    TestObjectName& operator=(const TestObjectName&) = delete;

    const std::string& str() const { return m_name; }

private:
    std::string m_name;
};

int currentProcessId();

}  // namespace corvane::testing
