#include "app/frame/termination_signals.h"

#ifndef _WIN32

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include "app/frame/app_window.h"

namespace corvane {
namespace {

// A signal handler may only do async-signal-safe work: it writes one byte into a socket pair,
// and the event loop turns that into the close request.
int signalSocket[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSocket[0], &byte, 1);
}

}  // namespace

void closeWindowsOnTerminationSignals() {
    if (signalSocket[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSocket) != 0) return;
    auto* notifier = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(signalSocket[1], &byte, 1);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<AppWindow*>(top)) window->close();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace corvane

#else

namespace corvane {

void closeWindowsOnTerminationSignals() {}

}  // namespace corvane

#endif
