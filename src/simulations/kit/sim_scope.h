#pragma once

#include <QObject>
#include <functional>

#include "simulations/kit/simulation_model.h"

class QWidget;

namespace corvane {

// Makes the simulation's model reachable to every widget inside the shell. The shell creates
// one as a child of its own widget; controls find it through their parent chain. It listens
// to the model and re-emits each notification as changed().
class SimScope final : public QObject {
    Q_OBJECT

public:
    // The model must outlive the scope.
    SimScope(SimulationModel& model, QObject* parent);
    ~SimScope() override;

    SimulationModel& model() const { return m_model; }

    // The scope above `widget` (the widget itself included), or null outside a shell.
    static SimScope* find(const QWidget* widget);

    // The model, and `widget` repaints after every notification from now on (subscribing
    // twice has no further effect). Throws std::logic_error outside a shell.
    static SimulationModel& of(QWidget* widget);
    // The model, and `onChange` runs after every notification while `widget` lives.
    static SimulationModel& of(QWidget* widget, std::function<void()> onChange);
    // The model without subscribing: for event handlers. Throws std::logic_error outside a shell.
    static SimulationModel& read(const QWidget* widget);

    // For controls built before they are placed in a shell: the first time `widget` is shown
    // it subscribes `onChange` as of() does and runs it once, so the control starts from the
    // model's current state. Showing it again subscribes nothing more.
    static void followWhenShown(QWidget* widget, std::function<void()> onChange);

Q_SIGNALS:
    void changed();

private:
    static SimScope& require(const QWidget* widget);

    SimulationModel& m_model;
    SimulationModel::ListenerId m_listener;
};

}  // namespace corvane
