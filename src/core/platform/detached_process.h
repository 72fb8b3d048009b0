#pragma once

#include <optional>
#include <string>
#include <vector>

namespace corvane {

// Starts `program` (a full path) with `arguments` as a process of its own and does not wait
// for it: it gets no standard streams of ours (they read and write the null device), inherits
// none of our open files, and outlives us. On Linux it runs in a session of its own, so
// closing the terminal that started us does not end it. Returns nothing once the process is
// running the program, else the system's reason for refusing it.
std::optional<std::string> startDetachedProcess(const std::string& program, const std::vector<std::string>& arguments);

#ifdef _WIN32
// As startDetachedProcess, with the command line given whole (for programs such as the
// command shell that read it by rules of their own).
std::optional<std::string> startDetachedCommandLine(const std::string& program, const std::string& commandLine);
#endif

// The command line Windows hands to a new process: the program and each argument quoted so
// that the C runtime's parser gives the same texts back (a quote escaped by a backslash, a
// run of backslashes doubled only before a quote or the closing quote).
std::string windowsCommandLine(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace corvane
