#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "home/home_scope.h"
#include "home/simulation_entry.h"

namespace corvane {

// The launcher's left column: the heading and one tile per simulation, in the launcher's
// order. A tile is selected while its simulation is the catalog's selection; a click on a
// tile selects its simulation and loads its content.
class Sidebar : public QWidget {
    Q_OBJECT

public:
    Sidebar(const HomeScope& scope, const std::vector<SimulationEntry>& simulations, const QString& language,
            const QString& assetRoot, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace corvane
