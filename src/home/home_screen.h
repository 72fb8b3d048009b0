#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "home/home_scope.h"
#include "home/simulation_entry.h"

namespace corvane {

class StatusBar;

// The launcher's one screen: the sidebar on the left; to its right the workspace, the
// documents and videos, the showcase and the start button; the status bar along the bottom.
// Built anew when the language changes; its parts follow their controllers meanwhile.
class HomeScreen : public QWidget {
    Q_OBJECT

public:
    HomeScreen(const HomeScope& scope, const std::vector<SimulationEntry>& simulations, const QString& language,
               std::function<void(QString code)> setLanguage, const QString& assetRoot, QWidget* parent = nullptr);

    // The workspace panel's place.
    QWidget* workspaceArea() const { return m_workspaceArea; }
    StatusBar* statusBar() const { return m_statusBar; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Opens the update dialog by itself the first time an update is known.
    void onUpdate();

    UpdateController& m_update;
    QWidget* m_workspaceArea = nullptr;
    StatusBar* m_statusBar = nullptr;
};

}  // namespace corvane
