#pragma once
// Whether a static aircraft duplicates a live one: the same parked-traffic hex
// id, the same registration, or a learned or coupled callsign of the same
// flight. Used by the once-a-second coupled check.

#include "traffic/records/ai_aircraft.h"
#include "traffic/records/sim_aircraft.h"

// A static in the simulator that duplicates the live aircraft; the match is logged with LOG.
bool gf_isStaticTwinOfLive(const AiAircraft& live, const SimAircraft& staticAircraft);
