#pragma once
// A new time shift starts the traffic afresh: every live and static aircraft
// is removed and the static parking is planned again.

// Installs the restart into the time shift (once per run, at its start).
void gf_installTimeShiftRemovals();
// The removals themselves; main-loop thread.
void gf_removeTrafficForTimeShift();
