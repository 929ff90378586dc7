#pragma once
// Which of two nearby airports a user stands at is decided by their closest
// stands: this reads an airport's parking file (downloading a server file)
// only for the distance to its nearest stand. Main-loop thread.

#include "foundation/geo.h"

#include <string>
#include <string_view>

// The distance in nautical miles from the position to the closest stand of
// the airport's parking file, whose id goes into standId; 100 when the file
// cannot be found, fetched or read, or holds no stand. A server file is
// fetched into airport.xml in the working folder and left there; that copy is
// removed when it does not read as a stand list. Never throws (an exception is
// logged).
double gf_readDestApfForClosestStand(std::string_view icao, const LatLon& position, std::string& standId);
