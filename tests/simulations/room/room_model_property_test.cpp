/*
 * Runs a randomized property test on RoomModel. For each of four seeds, 30000 iterations overwrite
 * the room's slots with values from RandomSlots, hold them for a random number of iterations, now
 * and then set the sliders to extreme or random values, and then run one of the three steps at
 * random. After every step the test asserts that the curtain offset, temperature, lux and climate
 * tick count stay within their bounds and that temperature and lux moved by at most one. For the
 * 16 ms step it also asserts exactly what the curtain and sensor slots must hold. A coverage
 * record then confirms that every end of every range was actually reached.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "simulations/room/room_model.h"
#include "simulations/room/room_slots.h"
#include "support/random_slots.h"

using namespace corvane;
using namespace corvane::room;

// A learner's program writing anything into every slot of the room at any moment, the
// sliders moved to anything, the three steps in any interleaving: the room stays in its
// ranges and every step does what its slots called for.
TEST(RoomModel, HostileSlotsKeepEveryValueInRange) {
    // Each flag is set only when a boundary is reached by a real move into it. Without them,
    // passing range checks could mean the run simply never got near an end.
    struct Coverage {
        bool curtainTop = false, curtainBottom = false, endStop = false;
        bool coolest = false, warmest = false, darkest = false, brightest = false;
    } coverage;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        LocalSharedMemory block;
        RoomModel model(block);
        corvane::testing::RandomSlots randomSlots(seed);
        // A second generator, seeded from the loop's seed, picks the step kind, the hold lengths
        // and the slider values, so a failing seed replays the same way.
        std::mt19937 rng(seed * 104729u);
        std::uniform_int_distribution<int> which(0, 2), shortHold(1, 6), longHold(50, 700), holdKind(0, 9);
        std::uniform_int_distribution<int> command(0, 2), coin(0, 3), slider(0, 200);
        std::uniform_int_distribution<std::int64_t> sliderValue(-50, 1100);

        // hold counts the iterations left before the slots are rewritten. One time in ten a long
        // hold of 50 to 700 is chosen, which is long enough for the curtain to travel its full 277
        // steps under one command.
        int hold = 0;
        for (int n = 0; n < 30000; ++n) {
            if (hold-- == 0) {
                // Every table slot and the first unused one, sensors included; now and then
                // plain commands so that the curtain and the climate reach their ends.
                for (int slot = 0; slot <= curtainMotorSlot + 1; ++slot) block.write(slot, randomSlots.draw());
                // One time in four the two command slots get plain values: 0 or 1 for the air
                // conditioner and 0 to 2 for the curtain. Random slot values alone would seldom
                // hold still long enough to drive the room to its ends.
                if (coin(rng) == 0) {
                    block.write(airConditionerSlot, command(rng) == 1);
                    block.write(curtainMotorSlot, command(rng));
                }
                hold = holdKind(rng) == 0 ? longHold(rng) : shortHold(rng);
            }
            // Slider moves are rare, about one iteration in 201. extreme mixes the int64 limits,
            // -1 and a raw slot value, all of which the setters must clamp.
            if (slider(rng) == 0) {
                const std::int64_t extreme[] = {INT64_MIN, -1, INT64_MAX, randomSlots.draw()};
                model.setTemperature(coin(rng) == 0 ? extreme[coin(rng)] : sliderValue(rng));
                model.setLux(coin(rng) == 0 ? extreme[coin(rng)] : sliderValue(rng));
            }

            // These values are read before the step and after any slider change, so the assertions
            // below measure only what the step itself did.
            const std::int32_t motor = block.read(curtainMotorSlot);
            const std::int64_t curtain = model.curtainOffset();
            const std::int64_t temperature = model.temperature();
            const std::int64_t lux = model.lux();
            const int kind = which(rng);
            if (kind == 0) model.step();
            if (kind == 1) model.climateStep();
            if (kind == 2) model.daylightStep();

            SCOPED_TRACE(::testing::Message() << "seed " << seed << " step " << n << " kind " << kind);
            ASSERT_GE(model.curtainOffset(), RoomModel::curtainUpOffset);
            ASSERT_LE(model.curtainOffset(), RoomModel::curtainDownOffset);
            ASSERT_GE(model.temperature(), RoomModel::minTemperature);
            ASSERT_LE(model.temperature(), RoomModel::maxTemperature);
            ASSERT_GE(model.lux(), RoomModel::minLux);
            ASSERT_LE(model.lux(), RoomModel::maxLux);
            ASSERT_GE(model.climateTicks(), 0);
            ASSERT_LT(model.climateTicks(), RoomModel::climateDelaySteps);
            ASSERT_LE(std::abs(model.temperature() - temperature), 1);
            ASSERT_LE(std::abs(model.lux() - lux), 1);

            if (kind == 0) {
                ASSERT_EQ(block.read(temperatureSlot), model.temperature());
                ASSERT_EQ(block.read(daylightSlot), model.lux());
                const std::int64_t move = model.curtainOffset() - curtain;
                // Up moves the offset by -1 unless it is already at -277, and down moves it by +1
                // unless it is already at 0. Every other command leaves it still. For example, at
                // -277 with the motor on up, the move is 0.
                ASSERT_EQ(move, motor == curtainUp && curtain > -277 ? -1 : motor == curtainDown && curtain < 0 ? 1 : 0);
                // atEnd uses the offset after the step, so it also holds when the curtain was
                // already at the end. In either case the step must have written curtainStop into
                // the motor slot.
                const bool atEnd = (motor == curtainUp && model.curtainOffset() == -277) ||
                                   (motor == curtainDown && model.curtainOffset() == 0);
                ASSERT_EQ(block.read(curtainMotorSlot), atEnd ? curtainStop : motor);
                // Counts only a stop that came with a move, to show that the motor is switched off
                // on arrival and not just while resting at an end.
                coverage.endStop |= atEnd && curtain != model.curtainOffset();
            } else {
                ASSERT_EQ(model.curtainOffset(), curtain);
            }
            coverage.curtainTop |= model.curtainOffset() == -277;
            // Requiring the previous offset to be -1 means the curtain arrived at 0 by travelling
            // down, not by sitting at its reset position.
            coverage.curtainBottom |= model.curtainOffset() == 0 && curtain == -1;
            // The climate stops at 13 and 44 and the daylight at 20 and 1000. Each flag needs the
            // value to arrive from one step away.
            coverage.coolest |= model.temperature() == 13 && temperature == 14;
            coverage.warmest |= model.temperature() == 44 && temperature == 43;
            coverage.darkest |= model.lux() == 20 && lux == 21;
            coverage.brightest |= model.lux() == 1000 && lux == 999;
        }
    }
    EXPECT_TRUE(coverage.curtainTop);
    EXPECT_TRUE(coverage.curtainBottom);
    EXPECT_TRUE(coverage.endStop);
    EXPECT_TRUE(coverage.coolest);
    EXPECT_TRUE(coverage.warmest);
    EXPECT_TRUE(coverage.darkest);
    EXPECT_TRUE(coverage.brightest);
}
