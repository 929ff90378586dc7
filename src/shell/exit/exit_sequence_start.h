#pragma once
// How an accepted exit request starts the exit sequence: FinalExit on a
// program thread of its own. The request and its flags lie below every layer
// (foundation/exit/exit_request.h); the sequence is the shell's, so the shell
// registers it: the process entry first of all, and the unit tests, which have
// no process entry, before any test runs.

// Makes gf_requestExit start FinalExit on the exit thread.
void gf_registerExitSequence();

// Test seam: waits for the exit threads started so far, then clears the
// exiting, stop and restart flags and the reason, as if no exit had run.
void gf_resetExitForTest();
