#pragma once

#include <functional>
#include <vector>

#include "core/shared_memory/shared_memory.h"
#include "simulations/kit/sim_ticker.h"

namespace corvane {

// The base of the four device models: state and physics over one shared block. Models
// never notify from inside a step; the shell notifies once per frame in which steps ran.
class SimulationModel {
public:
    using ListenerId = int;

    explicit SimulationModel(SharedMemory& memory) : m_memory(memory) {}
    virtual ~SimulationModel() = default;
    SimulationModel(const SimulationModel&) = delete;
    SimulationModel& operator=(const SimulationModel&) = delete;

    // The block the model reads and writes; not owned, never closed by the model.
    SharedMemory& memory() const { return m_memory; }

    // Created once, at first use, and never changed afterwards.
    std::vector<SimTicker>& tickers();

    // Back to the initial state; clears the block and publishes the sensors again.
    virtual void reset() = 0;

    ListenerId addListener(std::function<void()> listener);
    void removeListener(ListenerId id);
    void notifyListeners();

protected:
    virtual std::vector<SimTicker> createTickers() = 0;

private:
    struct Listener {
        ListenerId id;
        std::function<void()> call;
    };

    SharedMemory& m_memory;
    std::vector<SimTicker> m_tickers;
    bool m_tickersCreated = false;
    std::vector<Listener> m_listeners;
    ListenerId m_nextListenerId = 1;
};

}  // namespace corvane
