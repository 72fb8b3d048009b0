#pragma once

#include <QWidget>

#include "simulations/kit/shell/menu_icons.h"

class QLabel;
class QMenu;
class QScrollArea;
class QSlider;

namespace corvane {

class MenuButton;

// The simulation window's top bar: the file menu (the slot inspector's switch, F2, and Exit),
// the four mode buttons, the speed slider with its label, and the error indicator. It shows what the shell tells it and
// reports the user's choices as signals; the shell owns the state.
class SimMenuBar : public QWidget {
    Q_OBJECT

public:
    // Narrower than this, the buttons show their icons only.
    static constexpr int compactBelowWidth = 1000;

    SimMenuBar(const MenuIcons& icons, QWidget* parent = nullptr);

    void setRunning(bool running);
    void setManualControlsShown(bool shown);
    void setAlwaysOnTop(bool on);
    void setSpeedIndex(int index);
    void setErrorActive(bool active);
    void setInspectorShown(bool shown);

    bool isCompact() const { return m_compact; }

Q_SIGNALS:
    void exitRequested();
    void inspectorToggled();
    void manualControlsToggled();
    void restartRequested();
    void runningToggled();
    void alwaysOnTopToggled();
    void speedIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildButtons();
    QWidget* buildSpeedGroup();
    QWidget* buildErrorIndicator();
    void setCompact(bool compact);
    void showSpeedValue();

    MenuIcons m_icons;
    bool m_compact = false;
    bool m_running = true;
    QScrollArea* m_buttonArea = nullptr;
    MenuButton* m_fileButton = nullptr;
    QMenu* m_fileMenu = nullptr;
    QAction* m_inspectorAction = nullptr;
    MenuButton* m_manualButton = nullptr;
    MenuButton* m_restartButton = nullptr;
    MenuButton* m_runButton = nullptr;
    MenuButton* m_onTopButton = nullptr;
    QSlider* m_speedSlider = nullptr;
    QLabel* m_speedLabel = nullptr;
    QWidget* m_errorIndicator = nullptr;
};

}  // namespace corvane
