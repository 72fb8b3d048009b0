#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

#include "simulations/kit/sim_ticker.h"

namespace corvane {

// A callback once per display frame with the time since it was (re)started, like a vsync
// ticker. Stopping it stops the frames; starting it again counts from zero.
class FrameTicker : public QObject {
    Q_OBJECT

public:
    // A monotonic clock; replaceable so tests can move time by hand.
    using TimeSource = std::function<Micros()>;

    explicit FrameTicker(QObject* parent = nullptr, TimeSource now = {});

    void start();
    void stop();
    bool isActive() const { return m_timer.isActive(); }
    // Delivers one frame now, as the display would at its next refresh.
    void tick();

Q_SIGNALS:
    void frame(corvane::Micros sinceStart);

private:
    TimeSource m_now;
    QElapsedTimer m_wallClock;
    QTimer m_timer;
    Micros m_origin{0};
};

}  // namespace corvane
