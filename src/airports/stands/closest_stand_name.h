#pragma once
// The stand under the user's aircraft: the nearest stand of the park airport
// within 55 m of the user's position. The window shows it, no parked aircraft
// is put on it, and the park-airport list remembers it as the reserved stand.
//
// The answer for the last position asked is kept (the user-stand cache), so a
// standing aircraft's once-a-second replies cost no search. The cache belongs
// to the stand list: it is guarded by the stand lock and forgotten whenever
// the list is replaced (gf_replaceStandsLocked), so a stand of an earlier list
// is never named.

#include "airports/files/stand.h"
#include "foundation/geo.h"

#include <string>

// Greatest distance of the stand named for the user's position (nautical miles).
inline constexpr double g_userStandReachNm = 55.0 * g_nmPerMetre;
// The starting value of every nearest-distance search (nautical miles).
inline constexpr double g_standSearchStartNm = 900.0;

// The id of the first of the nearest stands within reach of the position; ""
// when there is none, when the park airport has no stands or while the user's
// aircraft is not on the ground. Every caller passes the user aircraft's
// position. Takes the stand lock; any thread.
std::string gf_closestStandName(const LatLon& position);
// The same for code that already holds the stand lock (it is not recursive).
std::string gf_closestStandNameLocked(const LatLon& position);
// gf_closestStandName of the user aircraft's position, copied under its own lock
// before the stand lock is taken.
std::string gf_userStandName();
// Forgets the cached answer. Under the stand lock.
void gf_forgetUserStandLocked();
