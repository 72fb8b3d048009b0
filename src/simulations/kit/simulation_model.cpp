/*
 * Holds a model's tickers, built lazily on first request, and its listener list, where each
 * listener gets a rising id for later removal.
 */
#include "simulations/kit/simulation_model.h"

#include <algorithm>

namespace corvane {

std::vector<SimTicker>& SimulationModel::tickers() {
    // The flag, not an empty vector, marks creation, so a model without tickers still calls
    // createTickers only once.
    if (!m_tickersCreated) {
        m_tickers = createTickers();
        m_tickersCreated = true;
    }
    return m_tickers;
}

SimulationModel::ListenerId SimulationModel::addListener(std::function<void()> listener) {
    const ListenerId id = m_nextListenerId++;
    m_listeners.push_back({id, std::move(listener)});
    return id;
}

void SimulationModel::removeListener(ListenerId id) {
    std::erase_if(m_listeners, [id](const Listener& l) { return l.id == id; });
}

void SimulationModel::notifyListeners() {
    // A listener may remove itself (a widget being destroyed): iterate over a copy.
    const auto listeners = m_listeners;
    for (const auto& listener : listeners) listener.call();
}

}  // namespace corvane
