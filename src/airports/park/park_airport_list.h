#pragma once
// The park-airport list: the airports that may become the park airport while
// the user is in the air, each with the stand at which the user parked there
// last (the reserved stand). It is kept in the user-editable text file
// airports/my_park_airports.txt, one airport a line: "ICAO" or "ICAO,stand".
// The program writes that file sorted byte-wise, without repeated lines.
//
// Every access from a thread other than the main loop, every change on the
// main loop, and every read-modify-write of the file holds the stand lock
// g_standsMutex (park_airport_state.h).

#include "foundation/geo.h"

#include <cstddef>
#include <list>
#include <string>
#include <string_view>

struct ParkAirportEntry {
    std::string icao;   // as in the airport list
    std::string stand;  // the reserved stand's id; empty: none
    double lat = 0.0;   // degrees, from the airport list
    double lon = 0.0;
    double distanceNm = 0.0;  // from the user at the last re-measure; 0 for a new entry
};

// The first entry is the candidate in the air and names the reserved stand.
extern std::list<ParkAirportEntry> g_parkAirports;

// More entries than this cost much processor time (the list is re-sorted as the user moves).
inline constexpr std::size_t g_manyParkAirports = 3000;

// Rebuilds g_parkAirports from the file (lines of wrong syntax, unknown
// airports and repeated airports are skipped; the first line of an airport
// wins) and then from the third-party folder (each regular file's stem that
// the airport list knows, once). The list is built without the lock and
// swapped in under it. False when a line named an airport the airport list
// does not know. A missing third-party folder adds nothing; one that cannot
// be listed throws filesystem_error.
bool gf_readParkAirports();
// Writes the first entry into the file: every line of its airport becomes
// "ICAO,stand" (also with an empty stand), or "ICAO[,stand]" goes in as a new
// line; then the lines are sorted, repeats dropped, and the file replaced.
// Call holding the stand lock. False (logged) when nothing was written: the
// list is empty, the file exists but cannot be read, or the rewrite failed.
bool gf_writeParkAirportEntry();
// Puts the airport first: a listed entry moves unchanged and the file is not
// written; a new one (empty stand, distance 0) goes in front and into the
// file. Takes the stand lock; any thread.
void gf_parkAirportToFront(std::string_view icao, const LatLon& position);
