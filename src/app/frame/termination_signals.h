#pragma once

namespace corvane {

// On Linux, SIGTERM, SIGINT and SIGHUP (a session logging out, Ctrl+C in the terminal that
// started us) become a close request to the program's windows, so the bounds are saved and
// the guard and the block are let go as when the user closes the window. Does nothing on
// Windows, where such requests arrive as window messages. Call once, after the application
// object exists.
void closeWindowsOnTerminationSignals();

}  // namespace corvane
