#pragma once
// Nothing stands on the stand reserved for the user's aircraft. Main-loop thread.

// Finds the stand whose id is g_reservedStand (nothing when none has it) and
// removes the first static on it that is in the simulator; when there is
// none, the first live aircraft parked on it.
void gf_removeReservedStandOccupant();
