#pragma once

#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/shared_memory/shared_memory.h"
#include "simulations/kit/sim_scope.h"
#include "simulations/kit/simulation_model.h"

namespace corvane::testing {

// A model with no physics: controls under test only need its block and its notifications.
class BlockModel final : public SimulationModel {
public:
    explicit BlockModel(SharedMemory& memory) : SimulationModel(memory) {}
    void reset() override { memory().clear(); }

protected:
    std::vector<SimTicker> createTickers() override { return {}; }
};

// Stands in for the simulation shell: a window whose SimScope offers the model to the
// controls placed inside it.
struct SimHost {
    using ModelFactory = std::function<std::unique_ptr<SimulationModel>(SharedMemory&)>;

    LocalSharedMemory memory;
    std::unique_ptr<SimulationModel> model;
    QWidget window;

    explicit SimHost(const ModelFactory& make = [](SharedMemory& m) { return std::make_unique<BlockModel>(m); })
        : model(make(memory)) {
        new SimScope(*model, &window);  // owned by the window, which goes before the model
        window.resize(400, 300);
    }

    // The factory of a device's own model.
    template <class Model>
    static ModelFactory modelOf() {
        return [](SharedMemory& m) { return std::make_unique<Model>(m); };
    }
    // The model as the device's own type (the one `modelOf<Model>()` made).
    template <class Model>
    Model& as() {
        return static_cast<Model&>(*model);
    }

    // Pointer events sent through the window, as the platform sends them, so Qt routes them
    // to whatever widget lies under the point (or holds the pointer) on its own.
    void pressAt(const QWidget* widget, QPoint local) { QTest::mousePress(handle(), Qt::LeftButton, {}, inWindow(widget, local)); }
    void moveTo(const QWidget* widget, QPoint local) { QTest::mouseMove(handle(), inWindow(widget, local)); }
    void releaseAt(const QWidget* widget, QPoint local) { QTest::mouseRelease(handle(), Qt::LeftButton, {}, inWindow(widget, local)); }

private:
    QWindow* handle() { return window.windowHandle(); }
    QPoint inWindow(const QWidget* widget, QPoint local) const { return widget->mapTo(&window, local); }
};

}  // namespace corvane::testing
