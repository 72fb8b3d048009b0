#include "simulations/kit/shell/frame_ticker.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace corvane {
namespace {

// Frames come several times per step of the fastest device (16 ms), faster than the display
// refreshes: at speed 1 the shell hands the clock at most one step per frame, so that a learner's
// program gets a moment between any two steps, and it can keep up with the simulated time only if
// frames come more often than steps. (At 60 Hz, frames of 17 ms ran two 16 ms steps back to back
// in every sixteenth frame.) Painting still happens only after a frame in which a step ran.
constexpr int longestFrameMs = 4;

// One frame at the primary display's refresh rate, but at most longestFrameMs long, and never
// shorter than 4 ms so a display reporting nonsense does not flood the loop.
int frameIntervalMs() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double rate = screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60.0;
    return std::clamp(static_cast<int>(std::lround(1000.0 / rate)), 4, longestFrameMs);
}

}  // namespace

FrameTicker::FrameTicker(QObject* parent, TimeSource now) : QObject(parent), m_now(std::move(now)) {
    if (!m_now) {
        m_wallClock.start();
        m_now = [this] { return Micros(m_wallClock.nsecsElapsed() / 1000); };
    }
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(frameIntervalMs());
    connect(&m_timer, &QTimer::timeout, this, &FrameTicker::tick);
}

void FrameTicker::start() {
    m_origin = m_now();
    m_timer.start();
}

void FrameTicker::stop() { m_timer.stop(); }

void FrameTicker::tick() {
    if (!isActive()) return;
    Q_EMIT frame(m_now() - m_origin);
}

}  // namespace corvane
