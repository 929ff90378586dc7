#pragma once
// The stands the parked traffic of the park airport leaves out: the user's
// reserved stand and the stand the user's aircraft stands on.

// Hands the parked-traffic fetch the two lookups (gf_reservedStandCopy and
// gf_closestStandName). At the run's start.
void gf_installParkedStandSources();
