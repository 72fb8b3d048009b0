#include "core/platform/detached_process.h"

namespace corvane {
namespace {

bool needsQuotes(const std::string& text) {
    return text.empty() || text.find_first_of(" \t\n\v\"") != std::string::npos;
}

void appendQuoted(std::string& line, const std::string& text) {
    if (!needsQuotes(text)) {
        line += text;
        return;
    }
    line += '"';
    std::size_t backslashes = 0;
    for (const char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote escape it, so each must be doubled; elsewhere they stand.
        line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        line += c;
    }
    // Before the closing quote they would escape it: doubled as well.
    line.append(backslashes * 2, '\\');
    line += '"';
}

}  // namespace

std::string windowsCommandLine(const std::string& program, const std::vector<std::string>& arguments) {
    std::string line;
    // The program name is split by a simpler rule (no escapes), so it is only ever quoted whole.
    line += needsQuotes(program) ? '"' + program + '"' : program;
    for (const std::string& argument : arguments) {
        line += ' ';
        appendQuoted(line, argument);
    }
    return line;
}

}  // namespace corvane
