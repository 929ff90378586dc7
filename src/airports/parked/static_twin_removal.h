#pragma once
// A static aircraft that is the double of a live aircraft on the ground goes.
// Main-loop thread, every 61 seconds while static aircraft exist.

#include "traffic/records/ai_aircraft.h"

// Only for a live aircraft on the ground in the simulator: the first static
// named as its callsign followed by "*", or with its registration (when it has
// one), that is in the simulator is removed; a match in another state is
// passed over.
void gf_removeStaticTwinOfLive(const AiAircraft& live);
