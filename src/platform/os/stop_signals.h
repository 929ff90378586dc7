#pragma once
// Requests to stop the process from outside: Ctrl-C in the terminal (SIGINT),
// SIGTERM and SIGHUP, where the program on its own system gets its console's
// and session's close events. The first one asks the program to close as its
// window's close box does; a later one, while that close runs, ends the
// process at once.
//
// The handler does only what is safe in a signal handler: it counts the
// request in a lock-free atomic and writes one byte into a pipe. The window
// layer watches the pipe's read end (ui::watchCloseRequests) and hands each
// request to the window on the GUI thread.

namespace os {

// Exit code of a process ended at once by a second request: 128 + the signal.
inline constexpr int stopSignalExitBase = 128;

// Installs the handlers (once per process; later calls do nothing). False when
// the pipe or a handler could not be set up.
bool installStopSignals();
// The pipe's read end, non-blocking; -1 before installStopSignals.
int stopSignalFd();
// Reads away what the pipe holds; the number of requests taken.
int takeStopSignals();

}  // namespace os
