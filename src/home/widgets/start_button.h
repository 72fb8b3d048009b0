#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include "home/home_scope.h"
#include "home/widgets/common.h"

namespace corvane {

// The big button at the bottom right: the logo over "Simülasyonu Başlat". Always enabled;
// while a newer version is known a click opens the update dialog and nothing else; otherwise
// it checks, in order, that a simulation is selected and a project folder exists, then
// starts the simulation as a process of its own and says why when it could not.
class StartButton : public QWidget {
    Q_OBJECT

public:
    StartButton(const HomeScope& scope, const QString& assetRoot, QWidget* parent = nullptr);

    // What a click runs; completes when any message it showed has closed.
    QCoro::Task<> start();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const HomeScope& m_scope;
    LeftClick m_click;
    bool m_hovered = false;
};

}  // namespace corvane
