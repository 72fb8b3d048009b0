/*
 * Checks the simulation registry. It fixes the order of its entries and requires lookup by id to
 * be exact. For each simulation it also checks the mapping name, the Turkish and English names,
 * the default window size and two facts about its image paths.
 */
#include <gtest/gtest.h>

#include "simulations/registry.h"

using namespace corvane;

TEST(Registry, OrderAndExactLookup) {
    std::vector<std::string> ids;
    for (const auto& m : simulationRegistry()) ids.push_back(m.id);
    // The expected vector fixes the order, so adding or reordering registry entries fails here.
    EXPECT_EQ(ids, (std::vector<std::string>{"room", "garage", "elevator", "self_driving"}));
    EXPECT_NE(findSimulation("garage"), nullptr);
    // Lookup is case-sensitive, treats a dash and an underscore as different, and finds nothing
    // for an empty id.
    EXPECT_EQ(findSimulation("Room"), nullptr);
    EXPECT_EQ(findSimulation("self-driving"), nullptr);
    EXPECT_EQ(findSimulation(""), nullptr);
}

TEST(Registry, ValuesPerSimulation) {
    struct Row {
        const char* id;
        const char* mapping;
        const char* nameTr;
        const char* nameEn;
        SizeI window;
    };
    const Row rows[] = {
        {"room", "torveloda", "Oda", "Room", {1016, 860}},
        {"garage", "torvelgaraj", "Garaj", "Garage", {1035, 827}},
        {"elevator", "torvelasansor", "Asansör", "Elevator", {685, 949}},
        {"self_driving", "torvelyol", "Otonom Sürüş", "Self Driving", {697, 981}},
    };
    for (const auto& row : rows) {
        const auto* m = findSimulation(row.id);
        // ASSERT leaves this pass of the loop when the id is missing, so the dereferences below
        // never see a null pointer.
        ASSERT_NE(m, nullptr) << row.id;
        EXPECT_EQ(m->mappingName, row.mapping);
        EXPECT_EQ(m->name("tr"), row.nameTr);
        EXPECT_EQ(m->name("en"), row.nameEn);
        EXPECT_EQ(m->defaultWindowSize(), row.window) << row.id;
    }
    EXPECT_EQ(findSimulation("elevator")->imagePaths.size(), 17u);
    EXPECT_EQ(findSimulation("garage")->imagePaths.front(), "assets/images/garage/garajArka.png");
}
