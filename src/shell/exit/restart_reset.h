#pragma once
// The restart reset: every piece of run-time state back to where a new
// start-up expects it, while no other program thread runs. What is read once
// per process (the aircraft data base, the fixes), the window and the log stay.

#include "foundation/exit/exit_reason.h"

// The exit thread, for RESTART and RESTART_IPP, before the countdown. The
// exiting and stop flags are cleared as its last step, so an exit requested
// during the countdown is accepted and takes over.
void gf_restartReset(ExitReason reason);
