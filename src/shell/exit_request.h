#pragma once
// Asking the program to end or restart.

#include "shell/exit_reason.h"

#include <atomic>

// The reason of the exit under way (notYetSet while none runs).
extern std::atomic<ExitReason> g_exitReason;
// The delay in seconds the accepted request asked for.
extern std::atomic<int> g_exitDelaySeconds;

// Records the first request while no exit runs; later requests are ignored.
// The exit sequence itself is not built yet: the request is only recorded and logged.
void gf_requestExit(ExitReason reason, int delaySeconds);
