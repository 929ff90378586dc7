#pragma once
// Every way out of a run: the exit and stop flags every layer stops on, and the
// one request function. The exit sequence it starts is the shell's, which
// registers it (gf_setExitSequenceStart) before anything may ask for an exit.

#include "foundation/exit/exit_reason.h"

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

// Starts the exit sequence of an accepted request and returns at once (the
// shell runs it on an exit thread of its own). Until one is registered an
// accepted request only sets the flags above.
using ExitSequenceStart = void (*)(int delaySeconds);
void gf_setExitSequenceStart(ExitSequenceStart start);

// Test seam: while set, the accepted request calls the hook on the requesting
// thread instead of starting the exit thread (nullptr: the exit thread again).
// gf_resetExitForTest (shell/exit/exit_sequence_start.h) waits for the exit
// threads a test started and clears these flags again.
using ExitRequestHook = void (*)(ExitReason reason, int delaySeconds);
void gf_setExitRequestHookForTest(ExitRequestHook hook);
