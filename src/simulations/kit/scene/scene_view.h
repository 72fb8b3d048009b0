#pragma once

#include <QElapsedTimer>
#include <QRegion>
#include <QRectF>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "simulations/kit/scene/layered_painter.h"
#include "simulations/kit/simulation_model.h"

namespace corvane {

class SimulationModule;

// The scene's part of a simulation window: the picture letterboxed on a dark ground, with
// the simulation's scene controls placed on it and scaled with it. When the model notifies it
// repaints only if the scene's layer list changed since the last paint, so a still scene
// costs nothing per frame, and then only where the changed layers were or are now; and at
// most once per display refresh, however fast the model steps.
class SceneView final : public QWidget {
    Q_OBJECT

public:
    static constexpr QRgb groundColor = 0xFF2E3349;

    SceneView(const SimulationModule& module, SimulationModel& model, std::shared_ptr<const SceneImages> images,
              QWidget* parent);
    ~SceneView() override;

    // While false (the simulation is paused) the scene controls ignore the pointer; a press
    // in progress is cancelled.
    void setInteractive(bool interactive);
    bool isInteractive() const { return m_interactive; }

    // The largest box of the scene's aspect ratio centred in the view, in view coordinates.
    QRectF sceneBox() const;
    // The scene controls, in the module's order.
    const std::vector<QWidget*>& sceneControls() const { return m_controls; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeControls();
    void onModelChanged();
    void showChanges();
    // View rectangles covering every pixel that differs between two layer lists.
    QRegion changedRegion(const SceneLayers& before, const SceneLayers& after) const;

    SimulationModel& m_model;
    SimulationModel::ListenerId m_listener;
    LayeredPainter m_painter;
    // What the last paint showed (or the next one will).
    SceneLayers m_shown;
    std::vector<QRectF> m_controlRects;
    std::vector<QWidget*> m_controls;
    bool m_interactive = true;
    // Since the last paint; a change sooner than a display refresh after it waits for m_later.
    QElapsedTimer m_sincePaint;
    QTimer m_later;
};

}  // namespace corvane
