#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "fault_plan.h"
#include "guarded_server.h"

namespace corvane::host {

// What corvane-host was started with.
struct HostOptions {
    std::string bind = "127.0.0.1";
    int port = 8765;  // 0: any free port, printed at start
    std::filesystem::path content;
    std::optional<std::filesystem::path> key;  // RSA private key that signs the manifests
    std::optional<std::filesystem::path> keyPassphraseFile;  // pass phrase of an encrypted key
    std::optional<std::filesystem::path> tlsCertificate;
    std::optional<std::filesystem::path> tlsKey;
    std::optional<std::string> publicUrl;
    bool testApi = false;
    int threads = 32;
    ConnectionLimits limits;
    FaultPlan faults;
    bool help = false;
};

// Throws std::invalid_argument with a message for the user.
HostOptions parseHostOptions(int argc, char** argv, std::filesystem::path defaultContent);

std::string hostUsage();

}  // namespace corvane::host
