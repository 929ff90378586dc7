#pragma once
// The live aircraft farthest from the user, on which the MAX_LIVE limit rests.
// Main-loop thread.

// Aircraft within this of the current choice do not replace it (nautical miles):
// the earlier in the list is kept.
inline constexpr double g_farthestHysteresisNm = 0.1;

// Removes the live aircraft in the simulator farthest from the user when it is
// more than 0.1 nm beyond the limit (nautical miles); true when none was removed.
bool gf_removeFarthestLive(double limitNm);
// With MAX_LIVE set (not -1): removes the farthest live aircraft in the
// simulator until at most MAX_LIVE are left.
void gf_enforceMaxLive();
