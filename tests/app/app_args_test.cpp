#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/app_args.h"

using namespace corvane;

namespace {

struct Case {
    std::vector<std::string> arguments;
    std::optional<std::string> simulationId;
    std::optional<std::string> language;
};

}  // namespace

TEST(AppArgs, ParsesTheGrammar) {
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{"--sim=garage", "--lang=en"}, "garage", "en"},
        {{"--sim", "garage", "--lang", "en"}, "garage", "en"},
        // The next argument is an option, so --sim has no value.
        {{"--sim", "--lang=en"}, std::nullopt, "en"},
        // An unknown key swallows the word after it.
        {{"--verbose", "room", "--sim", "elevator"}, "elevator", std::nullopt},
        {{"--sim="}, std::nullopt, std::nullopt},
        {{"--sim"}, std::nullopt, std::nullopt},
        {{"--lang=TR"}, std::nullopt, std::nullopt},
        {{"--lang=de", "--sim=room"}, "room", std::nullopt},
        // Only the first "=" splits.
        {{"--sim=room=x"}, "room=x", std::nullopt},
        // A leading "=" does not split: "=room" is an unknown key; it swallows a plain
        // word after it but never an option.
        {{"=room", "--sim", "garage"}, "garage", std::nullopt},
        {{"=room", "garage", "--sim=room"}, "room", std::nullopt},
        {{"--sim=garage", "--sim=room"}, "room", std::nullopt},
        // A later empty value replaces an earlier id and then counts as absent.
        {{"--sim=garage", "--sim="}, std::nullopt, std::nullopt},
        {{"--lang=en", "--lang", "xx"}, std::nullopt, std::nullopt},
        // Stray words and single-dash options are ignored.
        {{"room", "-sim", "garage", "--lang", "tr"}, std::nullopt, "tr"},
        // A value taken from the next argument is consumed, even when it looks like a key.
        {{"--x", "--sim=garage"}, "garage", std::nullopt},
        {{"--x", "sim=garage", "--lang=en"}, std::nullopt, "en"},
        {{"--sim", "", "--lang=en"}, std::nullopt, "en"},
        {{"--lang", "en", "--sim", "self_driving"}, "self_driving", "en"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.arguments) shown += "[" + a + "]";
        const AppArgs args = AppArgs::parse(c.arguments);
        EXPECT_EQ(args.simulationId(), c.simulationId) << shown;
        EXPECT_EQ(args.language(), c.language) << shown;
    }
}

TEST(AppArgs, ForSimulationRoundTrips) {
    const std::vector<std::string> arguments = AppArgs::forSimulation("self_driving", "en");
    EXPECT_EQ(arguments, (std::vector<std::string>{"--sim=self_driving", "--lang=en"}));
    const AppArgs args = AppArgs::parse(arguments);
    EXPECT_EQ(args.simulationId(), "self_driving");
    EXPECT_EQ(args.language(), "en");
}
