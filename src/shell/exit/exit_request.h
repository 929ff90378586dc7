#pragma once
// Every way out of a run: one request function and one exit thread.

#include "shell/exit/exit_reason.h"

#include <atomic>

// An exit is in progress: set by the request that was accepted, cleared when
// the exit thread has finished (or, for a restart, by the restart reset before
// its countdown). Every long loop of the program stops on it.
extern std::atomic<bool> g_exiting;
// The user closed the program: set by the exit thread for USER CLOSED SIM,
// cleared only by a restart. Read like g_exiting.
extern std::atomic<bool> g_stopRequested;
// The exit under way is a restart; read by the next start-up.
extern std::atomic<bool> g_restarting;
// The reason of the exit under way (NOT_YET_SET after a restart).
extern std::atomic<ExitReason> g_exitReason;
// The delay in seconds the accepted request asked for.
extern std::atomic<int> g_exitDelaySeconds;

// g_exiting or g_stopRequested, or the reason of an accepted exit still set
// (a final exit keeps it until the process ends; a restart clears it).
bool gf_exitOrStopPending();

// Any thread. Only the request that sets g_exiting (one atomic test-and-set)
// stores its reason and starts the exit thread; every other request while an
// exit runs is ignored, whatever its reason. Returns at once.
void gf_requestExit(ExitReason reason, int delaySeconds);

// Test seam: while set, the accepted request calls the hook on the requesting
// thread instead of starting the exit thread (nullptr: the exit thread again).
using ExitRequestHook = void (*)(ExitReason reason, int delaySeconds);
void gf_setExitRequestHookForTest(ExitRequestHook hook);
// Test seam: waits for the exit threads started so far, then clears the
// exiting, stop and restart flags and the reason, as if no exit had run.
void gf_resetExitForTest();
