#pragma once
// Replacing the park airport's stand list. Whatever was derived from the old
// list goes with it (the user-stand cache), so every replacement of g_stands
// goes through here.

#include "airports/files/stand.h"

#include <vector>

// g_stands := stands. The caller holds the stand lock (main-loop thread, or a
// reset with no other program thread running).
void gf_replaceStandsLocked(std::vector<Stand> stands);
// Empties g_stands, keeping its room for the next airport. The same lock rule.
void gf_clearStandsLocked();
