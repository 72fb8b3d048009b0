#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The command line of both modes: `--sim <id>` makes the process one simulation's window,
// `--lang tr|en` picks the texts. The launcher builds the command line of every simulation
// it starts with forSimulation(), so this file alone defines the grammar.
class AppArgs {
public:
    AppArgs() = default;

    // Never fails: unknown options and stray words are ignored. `arguments` excludes the
    // program's own path.
    static AppArgs parse(const std::vector<std::string>& arguments);
    // Exactly {"--sim=<id>", "--lang=<language>"}.
    static std::vector<std::string> forSimulation(std::string_view id, std::string_view language);

    // Absent when `--sim` is missing or empty; not checked against the known simulations.
    const std::optional<std::string>& simulationId() const { return m_simulationId; }
    // Present only when exactly "tr" or "en".
    const std::optional<std::string>& language() const { return m_language; }

private:
    std::optional<std::string> m_simulationId;
    std::optional<std::string> m_language;
};

}  // namespace corvane
