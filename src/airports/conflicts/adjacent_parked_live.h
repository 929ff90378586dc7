#pragma once
// A live aircraft parked on a neighbouring stand whose wings would touch the
// newcomer's blocks its creation parked on the stand. Main-loop thread; log
// lines with LOG on.

#include "airports/files/stand.h"
#include "traffic/records/ai_aircraft.h"

#include <cstdint>

// A test applied to each live aircraft in list order until it returns true,
// for each neighbour number of the stand in order, until ok is false. False
// unless other is a parked live aircraft on stand neighbourNumber with another
// callsign than the newcomer's. When their spans overlap (the neighbour
// against the stand), ok := false and true; else false.
bool gf_checkAdjacentParkedLive(const AiAircraft& other, std::int32_t neighbourNumber, const AircraftRecord& newcomer,
                                const Stand& stand, bool& ok);
