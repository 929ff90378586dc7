#pragma once
// Asking the program to end or restart.

#include "shell/exit_reason.h"

#include <atomic>

// The reason of the exit under way (notYetSet while none runs).
extern std::atomic<ExitReason> g_exitReason;
// The delay in seconds the accepted request asked for.
extern std::atomic<int> g_exitDelaySeconds;

// Records the first request while no exit runs; later requests are ignored.
// The exit sequence (removing the traffic, ending the sessions, restarting) is
// not built yet: until it is, an accepted request of any reason is logged and
// ends the program at once with the window's final close (WM_APP+2), so a
// closed window always ends the program cleanly; nothing restarts.
void gf_requestExit(ExitReason reason, int delaySeconds);
