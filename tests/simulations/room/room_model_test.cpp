/*
 * Unit tests for RoomModel, built on a small Room fixture that pairs a LocalSharedMemory with a
 * model over it. They cover reset, the rule that a switch slot counts as on only when it holds
 * exactly 1, and the climate's warming and cooling with its ten-step delay. They also cover slider
 * clamping, curtain travel with the motor stopping at each end, the 16 ms step publishing the
 * sensor slots, the up-and-down daylight sweep, and the periods and order of the three tickers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "simulations/kit/sim_clock.h"
#include "simulations/room/room_model.h"
#include "simulations/room/room_slots.h"

using namespace corvane;
using namespace corvane::room;
using namespace std::chrono_literals;

namespace {

// block is declared before model, and members are built in declaration order. So the memory exists
// before the model's constructor resets it and writes the sensors into it.
struct Room {
    Room() : model(block) {}
    void climateSteps(int count) {
        for (int n = 0; n < count; ++n) model.climateStep();
    }
    void steps(int count) {
        for (int n = 0; n < count; ++n) model.step();
    }
    LocalSharedMemory block;
    RoomModel model;
};

}  // namespace

TEST(RoomModel, ResetClearsTheBlockAndPublishesTheSensorsBeforeAnyStep) {
    Room room;
    // The constructor's reset has already published 24 and 20, with no step run yet.
    EXPECT_EQ(room.block.read(temperatureSlot), 24);
    EXPECT_EQ(room.block.read(daylightSlot), 20);

    // Every slot is dirtied and every part of the state is moved away from its reset value, so the
    // reset below has something to undo in each.
    for (int slot = 0; slot < SharedMemory::slotCount; ++slot) room.block.write(slot, 1);
    room.model.setTemperature(40);
    room.model.setLux(700);
    room.steps(30);
    room.climateSteps(15);
    room.model.daylightStep();
    room.model.reset();

    EXPECT_EQ(room.model.temperature(), 24);
    EXPECT_EQ(room.model.lux(), 20);
    EXPECT_EQ(room.model.curtainOffset(), 0);
    EXPECT_EQ(room.model.climatePhase(), RoomModel::ClimatePhase::cooling);
    EXPECT_EQ(room.model.climateTicks(), 0);
    EXPECT_TRUE(room.model.daylightRising());
    EXPECT_FALSE(room.model.acOn());
    EXPECT_FALSE(room.model.lampOn());
    for (int slot = 0; slot < SharedMemory::slotCount; ++slot) {
        // After reset only the two sensor slots hold nonzero values.
        const int expected = slot == temperatureSlot ? 24 : slot == daylightSlot ? 20 : 0;
        EXPECT_EQ(room.block.read(slot), expected) << "slot " << slot;
    }
}

TEST(RoomModel, SwitchesAreOnOnlyForExactlyOne) {
    Room room;
    // Values next to 1 and the int32 limits must all read as off.
    for (std::int32_t value : {INT32_MIN, -1, 0, 2, 3, INT32_MAX}) {
        room.block.write(airConditionerSlot, value);
        room.block.write(lampSlot, value);
        EXPECT_FALSE(room.model.acOn()) << value;
        EXPECT_FALSE(room.model.lampOn()) << value;
    }
    room.block.write(airConditionerSlot, 1);
    EXPECT_TRUE(room.model.acOn());
    EXPECT_FALSE(room.model.lampOn());
    room.block.write(lampSlot, 1);
    EXPECT_TRUE(room.model.lampOn());
}

// From a reset (cooling phase, air conditioner off): the temperature after each of the
// first 35 climate steps.
TEST(RoomModel, ClimateFromResetFollowsTheAirConditionerAfterItsDelay) {
    std::vector<std::int64_t> warming, cooling;
    for (int n = 1; n <= 35; ++n) {
        // Warming holds at 24 for ten steps while the delay turns the phase from cooling to
        // warming, then rises by one per step up to 44: step 11 gives 25 and step 30 gives 44.
        // Cooling matches the reset phase, so it starts at once: step 1 gives 23, and from step 11
        // on the value holds at 13.
        warming.push_back(n <= 10 ? 24 : std::min<std::int64_t>(24 + (n - 10), 44));
        cooling.push_back(std::max<std::int64_t>(24 - n, 13));
    }
    const struct {
        std::int32_t acSlot;
        const std::vector<std::int64_t>& temperatures;
    } cases[] = {{0, warming}, {2, warming}, {-1, warming}, {INT32_MIN, warming}, {INT32_MAX, warming},
                 {1, cooling}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.acSlot);
        Room room;
        room.block.write(airConditionerSlot, c.acSlot);
        std::vector<std::int64_t> seen;
        for (int n = 0; n < 35; ++n) {
            room.model.climateStep();
            seen.push_back(room.model.temperature());
        }
        EXPECT_EQ(seen, c.temperatures);
    }
}

// Scripts of air-conditioner switching, each a list of (air conditioner on, climate
// steps), from a reset.
TEST(RoomModel, ClimateDelayIsCountedNotRestarted) {
    using Phase = RoomModel::ClimatePhase;
    // Tracing the first three cases: five off steps in the cooling phase count the delay to 5 at
    // 24. Three on steps then cool to 21 at once and leave the count at 5. Five more off steps
    // bring the count to 10, which turns the phase to warming and clears the count, and a sixth
    // step warms to 22.
    const struct {
        const char* what;
        std::vector<std::pair<bool, int>> script;
        std::int64_t temperature;
        Phase phase;
        std::int64_t ticks;
    } cases[] = {
        {"switched back within the delay: cooling goes on at once", {{false, 5}, {true, 3}}, 21, Phase::cooling, 5},
        {"a leftover count shortens the next delay", {{false, 5}, {true, 3}, {false, 5}}, 21, Phase::warming, 0},
        {"and warming starts in the step after", {{false, 5}, {true, 3}, {false, 6}}, 22, Phase::warming, 0},
        {"nine steps of a delay change nothing", {{false, 30}, {true, 9}}, 44, Phase::warming, 9},
        {"the tenth changes the phase, not yet the temperature", {{false, 30}, {true, 10}}, 44, Phase::cooling, 0},
        {"then it cools", {{false, 30}, {true, 11}}, 43, Phase::cooling, 0},
        {"cooling stops at 13", {{true, 40}}, 13, Phase::cooling, 0},
        {"warming stops at 44", {{false, 60}}, 44, Phase::warming, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Room room;
        for (const auto& [on, count] : c.script) {
            room.block.write(airConditionerSlot, on ? 1 : 0);
            room.climateSteps(count);
        }
        EXPECT_EQ(room.model.temperature(), c.temperature);
        EXPECT_EQ(room.model.climatePhase(), c.phase);
        EXPECT_EQ(room.model.climateTicks(), c.ticks);
    }
}

TEST(RoomModel, SlidersClampAndAreLeftAloneBeyondTheClimateRange) {
    // The temperature slider clamps to 12..45 and lux to 20..1000. For example, 46 gives 45 and
    // 46, and INT64_MIN gives 12 and 20.
    const struct {
        std::int64_t value;
        std::int64_t temperature;
        std::int64_t lux;
    } clamps[] = {{-3, 12, 20},   {12, 12, 20},   {30, 30, 30},   {45, 45, 45},       {46, 45, 46},
                  {1500, 45, 1000}, {INT64_MIN, 12, 20}, {INT64_MAX, 45, 1000}};
    for (const auto& c : clamps) {
        Room room;
        room.model.setTemperature(c.value);
        room.model.setLux(c.value);
        EXPECT_EQ(room.model.temperature(), c.temperature) << c.value;
        EXPECT_EQ(room.model.lux(), c.lux) << c.value;
        // Nothing is written until the next 16 ms step publishes it.
        EXPECT_EQ(room.block.read(temperatureSlot), 24);
        room.model.step();
        EXPECT_EQ(room.block.read(temperatureSlot), c.temperature);
        EXPECT_EQ(room.block.read(daylightSlot), c.lux);
    }

    Room cold;
    // 12 lies below the climate's floor of 13. Twenty cooling steps leave it alone, and the next
    // 16 ms step publishes 12.
    cold.model.setTemperature(12);
    cold.block.write(airConditionerSlot, 1);
    cold.climateSteps(20);
    cold.model.step();
    EXPECT_EQ(cold.block.read(temperatureSlot), 12);

    Room hot;
    // Ten steps turn the reset's cooling phase into warming at 24. The slider then sets 45, above
    // the warming cap of 44, and twenty warming steps do not lower it.
    hot.climateSteps(10);  // into the warming phase
    hot.model.setTemperature(45);
    hot.climateSteps(20);
    EXPECT_EQ(hot.model.temperature(), 45);
    hot.block.write(airConditionerSlot, 1);
    // Ten delay steps switch the phase to cooling, and the eleventh cools 45 down to 44.
    hot.climateSteps(11);
    EXPECT_EQ(hot.model.temperature(), 44);
}

TEST(RoomModel, CurtainTravelsAndSwitchesItsMotorOffAtTheEnd) {
    // Offsets run from 0, fully down after reset, to -277, fully up. Up moves -1 per step and down
    // moves +1. Reaching an end, or already being at it, replaces the command with curtainStop.
    // Any other command leaves both the offset and the slot unchanged.
    const struct {
        const char* what;
        int raisedBefore;  // steps of command 1 first, to start elsewhere than fully down
        std::int32_t command;
        int steps;
        std::int64_t offset;
        std::int32_t slot;
    } cases[] = {
        {"one step short of the top", 0, curtainUp, 276, -276, curtainUp},
        {"reaches the top and stops its motor", 0, curtainUp, 277, -277, curtainStop},
        {"down at the bottom: no move, motor off at once", 0, curtainDown, 1, 0, curtainStop},
        {"up at the top: no move, motor off at once", 277, curtainUp, 1, -277, curtainStop},
        {"down from the top, one short", 277, curtainDown, 276, -1, curtainDown},
        {"down from the top", 277, curtainDown, 277, 0, curtainStop},
        {"halfway down then stop", 277, curtainStop, 5, -277, curtainStop},
        {"an unknown command moves nothing and stays", 100, 3, 10, -100, 3},
        {"negative command", 100, -1, 10, -100, -1},
        {"extreme command", 100, INT32_MIN, 10, -100, INT32_MIN},
        {"extreme command", 100, INT32_MAX, 10, -100, INT32_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Room room;
        // The curtain is first raised for raisedBefore steps, so 100 starts the command under test
        // from -100.
        room.block.write(curtainMotorSlot, curtainUp);
        room.steps(c.raisedBefore);
        room.block.write(curtainMotorSlot, c.command);
        room.steps(c.steps);
        EXPECT_EQ(room.model.curtainOffset(), c.offset);
        EXPECT_EQ(room.block.read(curtainMotorSlot), c.slot);
    }
}

TEST(RoomModel, StepRewritesTheSensorSlots) {
    Room room;
    room.block.write(temperatureSlot, -5);
    room.block.write(daylightSlot, INT32_MAX);
    room.model.step();
    // The step overwrites whatever the program wrote into the sensor slots with the model's own
    // values.
    EXPECT_EQ(room.block.read(temperatureSlot), 24);
    EXPECT_EQ(room.block.read(daylightSlot), 20);
}

TEST(RoomModel, DaylightSweepsUpAndDownHoldingEachEndOneStep) {
    Room room;
    std::vector<std::int64_t> lux;
    // Index n holds the lux after n + 1 steps, rising from 20. After 980 steps it reaches 1000,
    // after 1960 it is back at 20, and the cycle starts again. The 1961 samples therefore cover
    // one full cycle plus one step.
    for (int n = 0; n < 1961; ++n) {
        room.model.daylightStep();
        lux.push_back(room.model.lux());
    }
    EXPECT_EQ(lux[0], 21);
    EXPECT_EQ(lux[978], 999);
    EXPECT_EQ(lux[979], 1000);  // after 980 steps
    EXPECT_EQ(lux[980], 999);
    EXPECT_EQ(lux[1958], 21);
    EXPECT_EQ(lux[1959], 20);  // one full cycle: 1960 steps
    EXPECT_EQ(lux[1960], 21);
    // Every single step moves the lux by exactly one, including the turn at each end.
    for (std::size_t n = 1; n < lux.size(); ++n) ASSERT_EQ(std::abs(lux[n] - lux[n - 1]), 1) << n;

    // A slider value is taken up in the current direction.
    Room falling;
    // After 990 steps the sweep has passed 1000 and is falling, so the slider's 500 becomes 499.
    // Even 1000 set while falling becomes 999.
    for (int n = 0; n < 990; ++n) falling.model.daylightStep();
    falling.model.setLux(500);
    falling.model.daylightStep();
    EXPECT_EQ(falling.model.lux(), 499);
    falling.model.setLux(1000);
    falling.model.daylightStep();
    EXPECT_EQ(falling.model.lux(), 999);
    Room rising;
    rising.model.setLux(1000);
    rising.model.daylightStep();  // rising at the top: turns round without moving
    EXPECT_EQ(rising.model.lux(), 1000);
    EXPECT_FALSE(rising.model.daylightRising());
}

// The clock steps the three tickers in list order: a frame's 16 ms steps publish the
// temperature before that frame's climate step changes it.
TEST(RoomModel, TickersRunCurtainThenClimateThenDaylight) {
    Room room;
    // tickers() builds the list on first use, and the clock below drives it.
    auto& tickers = room.model.tickers();
    ASSERT_EQ(tickers.size(), 3u);
    EXPECT_EQ(tickers[0].period(), 16ms);
    EXPECT_EQ(tickers[1].period(), 100ms);
    EXPECT_EQ(tickers[2].period(), 100ms);

    SimClock clock(tickers);
    room.block.write(airConditionerSlot, 1);
    room.block.write(curtainMotorSlot, curtainUp);
    // Within 100 ms the 16 ms ticker fires six times and each 100 ms ticker once, for eight steps
    // in all. The air conditioner is on, which matches the reset's cooling phase, so the one
    // climate step cools 24 to 23 at once.
    EXPECT_EQ(clock.advance(100ms), 6 + 1 + 1);
    EXPECT_EQ(room.model.curtainOffset(), -6);
    EXPECT_EQ(room.model.temperature(), 23);
    EXPECT_EQ(room.model.lux(), 21);
    // All six curtain steps ran before the climate and daylight steps, so the slots still show the
    // old 24 and 20.
    EXPECT_EQ(room.block.read(temperatureSlot), 24);
    EXPECT_EQ(room.block.read(daylightSlot), 20);
    // The next 16 ms step is the first to run after the climate and daylight steps, so it
    // publishes 23 and 21.
    EXPECT_EQ(clock.advance(16ms), 1);
    EXPECT_EQ(room.block.read(temperatureSlot), 23);
    EXPECT_EQ(room.block.read(daylightSlot), 21);
}
