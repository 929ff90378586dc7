#pragma once
// The airport list: every airport the simulator knows, read once per process
// from input/airports_msfs.xml on the start-up thread and only read afterwards.

#include "foundation/geo.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct AirportInfo {
    std::string code;  // ICAO where it has one; empty = no airport
    std::string iata;  // may be empty
    double lat = 0.0;  // degrees
    double lon = 0.0;  // degrees
    double alt = 0.0;  // elevation, feet

    // "EHAM (AMS)", "EHAM" without an IATA code, "?" for an empty code.
    std::string displayName() const;
};

// Sorted by code (byte-wise).
extern std::vector<AirportInfo> g_airports;

// input/airports_msfs.xml
const std::filesystem::path& g_airportsFile();

// Reads the list on the first successful call; returns whether it holds an
// airport. Every failure is thrown as user error 88.
bool gf_readAirports();
// The first airport whose code equals code exactly.
std::optional<AirportInfo> gf_findAirport(std::string_view code);

// The airports within reach of a position: best is the nearest within 5
// nautical miles; neighbour the one that was nearest before best displaced it
// in the walk of the list (not always the second nearest).
struct AirportsInReach {
    std::optional<AirportInfo> best;
    std::optional<AirportInfo> neighbour;
};
AirportsInReach gf_airportsInReach(LatLon position);
// The airport a user standing at the position is at: the nearest within 5
// nautical miles; with a neighbour in reach as well, of the two the one whose
// closest stand is nearer (their parking files are read, a server file
// downloaded; a tie keeps the nearest airport). Main-loop thread.
std::optional<AirportInfo> gf_nearestAirport(LatLon position);

// Empties the list and forgets that it was read (tests).
void gf_resetAirportList();
