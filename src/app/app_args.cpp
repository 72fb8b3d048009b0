#include "app/app_args.h"

namespace corvane {
namespace {

bool isOption(const std::string& argument) { return argument.starts_with("--"); }

}  // namespace

AppArgs AppArgs::parse(const std::vector<std::string>& arguments) {
    std::optional<std::string> simulationId;
    std::optional<std::string> language;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string key;
        std::optional<std::string> value;
        const std::size_t equals = argument.find('=');
        // "=room" is not split: a key cannot be empty, so the whole text is an unknown key.
        if (equals != std::string::npos && equals != 0) {
            key = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        } else {
            key = argument;
            // "--sim --lang=en": an option never takes the next option as its value.
            if (i + 1 < arguments.size() && !isOption(arguments[i + 1])) value = arguments[++i];
        }
        if (!value) continue;
        // Unknown keys still swallow their value, so "--verbose room" names no simulation.
        if (key == "--sim")
            simulationId = *value;
        else if (key == "--lang")
            language = *value;
    }

    AppArgs args;
    if (simulationId && !simulationId->empty()) args.m_simulationId = std::move(simulationId);
    if (language && (*language == "tr" || *language == "en")) args.m_language = std::move(language);
    return args;
}

std::vector<std::string> AppArgs::forSimulation(std::string_view id, std::string_view language) {
    return {"--sim=" + std::string(id), "--lang=" + std::string(language)};
}

}  // namespace corvane
