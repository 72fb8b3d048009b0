#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane {

// A process's environment variables as the system lists them, in its order. Order matters
// where Windows lets two names differ only in letter case ("Path" and "PATH").
using EnvironmentList = std::vector<std::pair<std::string, std::string>>;

// This process's environment variables, in UTF-8.
EnvironmentList environmentList();

// Splits one "NAME=value" entry; an entry without "=" names a variable with an empty value.
// Windows keeps per-drive folders in entries such as "=C:=C:\x": the name starts after a
// leading "=".
std::pair<std::string, std::string> splitEnvironmentEntry(std::string_view entry);

// ASCII lower case, the way variable names are compared on Windows.
std::string asciiLower(std::string_view text);

// The value of the first variable whose name equals `name` when both are lower-cased.
std::optional<std::string> firstVariableIgnoringCase(const EnvironmentList& environment, std::string_view name);

}  // namespace corvane
