#pragma once

#include <exception>
#include <optional>
#include <string>

#include "core/net/server_reply.h"

namespace corvane {

// Why a library manifest was not accepted, in the order the reply is checked.
enum class ManifestError {
    rejected,   // the host answered, but "o" is not a success
    network,    // the request failed at transport level, or the reply is not a JSON object
    clock,      // the timestamp is missing, not an integer, or more than 60 s off
    mismatch,   // "message" is not the message built here
    signature,  // "enc" is not a valid signature of that message
};

// "rejected", "network", ...: the value's own name.
const char* manifestErrorName(ManifestError error);

// The one failure of fetching the manifest. what() is "ManifestException: " and the error's
// name, for instance "ManifestException: clock".
class ManifestException : public std::exception {
public:
    explicit ManifestException(ManifestError error, std::optional<ServerMessage> serverMessage = std::nullopt);

    ManifestError error() const { return m_error; }
    // The host's refusal texts; present only with `rejected`.
    const std::optional<ServerMessage>& serverMessage() const { return m_serverMessage; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    ManifestError m_error;
    std::optional<ServerMessage> m_serverMessage;
    std::string m_what;
};

}  // namespace corvane
