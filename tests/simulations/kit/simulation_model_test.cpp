/*
 * Tests three pieces of the simulation kit. A model builds its ticker list lazily, only once, and
 * returns the same list on every later call. Listeners can remove themselves while being notified
 * without upsetting the others. An image mask answers false for any point outside its width and
 * height.
 */
#include <gtest/gtest.h>

#include "simulations/kit/image_mask.h"
#include "simulations/kit/simulation_model.h"

using namespace corvane;
using namespace std::chrono_literals;

namespace {

// Clears its memory on reset and counts the calls to createTickers, so a test can see whether
// tickers() built the list again.
class CountingModel : public SimulationModel {
public:
    explicit CountingModel(SharedMemory& memory) : SimulationModel(memory) { reset(); }
    void reset() override { memory().clear(); }
    int created = 0;

protected:
    std::vector<SimTicker> createTickers() override {
        ++created;
        return {SimTicker::fixed(16ms, [] {})};
    }
};

}  // namespace

TEST(SimulationModel, TickersAreCreatedOnceAtFirstUse) {
    LocalSharedMemory block;
    CountingModel model(block);
    EXPECT_EQ(model.created, 0);
    // The test compares the list's address, so a second call that returned a new but equal list
    // would still fail.
    auto* first = &model.tickers();
    EXPECT_EQ(&model.tickers(), first);
    EXPECT_EQ(model.created, 1);
}

TEST(SimulationModel, ListenersCanBeRemovedEvenWhileNotified) {
    LocalSharedMemory block;
    CountingModel model(block);
    int a = 0, b = 0;
    SimulationModel::ListenerId idA = 0;
    // idA is captured by reference, so the lambda reads the id that addListener returns, not the 0
    // it held when the lambda was made. After the first notification only b keeps counting.
    idA = model.addListener([&] { ++a; model.removeListener(idA); });
    model.addListener([&] { ++b; });
    model.notifyListeners();
    model.notifyListeners();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

TEST(ImageMask, LookupOutsideIsFalse) {
    ImageMask mask(4, 3);
    mask.set(3, 2);
    mask.set(0, 0);
    EXPECT_TRUE(mask.at(3, 2));
    EXPECT_TRUE(mask.at(0, 0));
    EXPECT_FALSE(mask.at(1, 0));
    for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {4, 0}, {0, 3}, {0, -1}})
        EXPECT_FALSE(mask.at(x, y)) << x << "," << y;
}
