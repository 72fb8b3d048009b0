#pragma once

#include <string_view>

namespace corvane {

// Names of shared blocks and guards come from our own tables ("torvelgaraj", "garage").
// An empty name, or one with "/" (a path on Linux) or NUL (a cut-off name), is a bug on
// our side that would open some other object; it stops the program in every build, so
// such a name never reaches the system.
void requirePlainObjectName(std::string_view name);

}  // namespace corvane
