#pragma once

#include <QCoro/QCoroTask>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "simulations/kit/scene/scene_layer.h"
#include "simulations/kit/module_descriptor.h"

class QWidget;

namespace corvane {

class MomentaryButton;

// A control placed on the scene at a logical rectangle, scaled with the scene.
struct SceneWidget {
    QRectF rect;
    // Creates the control; the scene view owns it.
    std::function<QWidget*(QWidget* parent)> create;
};

// Ties one simulation's model (the runtime descriptor) to its scene and controls.
class SimulationModule {
public:
    explicit SimulationModule(const ModuleDescriptor& descriptor) : m_descriptor(descriptor) {}
    virtual ~SimulationModule() = default;

    const ModuleDescriptor& descriptor() const { return m_descriptor; }
    QString id() const { return QString::fromStdString(m_descriptor.id); }
    QString name(std::string_view language) const {
        return QString::fromStdString(m_descriptor.name(language));
    }

    // Builds the model on an open block; the car first loads its track mask from the
    // image assets below `assetRoot`. Throws on failure (a missing or broken asset) with a
    // message naming it.
    virtual QCoro::Task<std::unique_ptr<SimulationModel>> createModelAsync(SharedMemory& memory,
                                                                          QString assetRoot) const;

    // The ordered layer list of the current state; called at every repaint, so cheap.
    virtual SceneLayers layers(const SimulationModel& model) const = 0;
    // Controls that sit inside the picture (garage keypad, elevator hall buttons).
    virtual std::vector<SceneWidget> sceneControls() const { return {}; }
    // The manual controls of the panel; the shell names the widget "sim-manual-controls".
    virtual QWidget* createManualControls(QWidget* parent) const = 0;
    // A panel item shown whether or not the manual controls are (the elevator's cabin panel);
    // its pictures are read from below `assetRoot`.
    virtual QWidget* createFixedPanel(QWidget* /*parent*/, const QString& /*assetRoot*/) const { return nullptr; }
    // Whether the menu bar shows the error indicator for this state.
    virtual bool errorActive(const SimulationModel& /*model*/) const { return false; }

private:
    const ModuleDescriptor& m_descriptor;
};

// Typed base: each module is tied to its model type, so scenes get the right kind.
template <class Model>
class TypedSimulationModule : public SimulationModule {
public:
    using SimulationModule::SimulationModule;
    SceneLayers layers(const SimulationModel& model) const final {
        return layersOf(static_cast<const Model&>(model));
    }
    bool errorActive(const SimulationModel& model) const final {
        return errorOf(static_cast<const Model&>(model));
    }

protected:
    virtual SceneLayers layersOf(const Model& model) const = 0;
    virtual bool errorOf(const Model& /*model*/) const { return false; }
};

}  // namespace corvane
