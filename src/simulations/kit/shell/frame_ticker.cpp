#include "simulations/kit/shell/frame_ticker.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace corvane {
namespace {

// One frame at the primary display's refresh rate, within 30 to 250 frames per second so a
// display reporting nonsense neither stalls nor floods the loop.
int frameIntervalMs() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double rate = screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60.0;
    return std::clamp(static_cast<int>(std::lround(1000.0 / rate)), 4, 33);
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
