/*
 * Names each ManifestError and builds the exception from it: the name follows "ManifestException:
 * " in what(), and a server message is kept only for `rejected`. Callers can therefore rely on
 * serverMessage() being present exactly when error() is rejected.
 */
#include "core/net/manifest_exception.h"

namespace corvane {

const char* manifestErrorName(ManifestError error) {
    switch (error) {
        case ManifestError::rejected: return "rejected";
        case ManifestError::network: return "network";
        case ManifestError::clock: return "clock";
        case ManifestError::mismatch: return "mismatch";
        case ManifestError::signature: return "signature";
    }
    // Only reached for a value outside the listed enumerators, for instance one cast from a stray
    // integer.
    return "unknown";
}

ManifestException::ManifestException(ManifestError error, std::optional<ServerMessage> serverMessage)
    : m_error(error),
      m_serverMessage(error == ManifestError::rejected ? std::move(serverMessage) : std::nullopt),
      m_what(std::string("ManifestException: ") + manifestErrorName(error)) {}

}  // namespace corvane
