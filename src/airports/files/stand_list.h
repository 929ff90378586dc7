#pragma once
// The stands of the current park airport. Changed only on the main-loop
// thread; every change of the list, of a stand's id or of its position, and
// every read from another thread, holds the stand lock g_standsMutex
// (airports/park/park_airport_state.h). The run-time marks (taken, planned,
// ...) and the learned options are used on the main-loop thread only. The
// list is replaced or emptied only through gf_replaceStandsLocked and
// gf_clearStandsLocked (airports/stands/stand_list_replace.h), which forget
// what was derived from the old list.

#include "airports/files/stand.h"

#include <cstdint>
#include <string_view>
#include <vector>

extern std::vector<Stand> g_stands;

// The first stand whose number is this one; nullptr for 0 or a number no stand has.
Stand* gf_standByNumber(std::int32_t number);
// The first stand whose id is this text; g_stands.end() when none.
std::vector<Stand>::iterator gf_findStandById(std::string_view id);
// The stand with this number loses its taken mark; false when there is none.
bool gf_markStandFree(std::int32_t number);
