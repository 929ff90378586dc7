#pragma once
// The object ids of the live AI aircraft for the user's own tools: the file
// Callsign2ObjectId.txt in the working folder, and the object id of one
// callsign shown in the window after "oid:". Main-loop thread.

#include "traffic/records/ai_aircraft.h"

#include <cstdint>
#include <string>

// The object id the window shows; 0 for none. Cleared when that aircraft is
// removed or created again.
extern std::uint32_t g_shownObjectId;

// One aircraft's line: "Gnd" or "Air", the callsign in at least 9 characters,
// airline, type, object id and "Parked at <stand>" for a parked one (else the
// line ends in a blank).
std::string gf_callsignObjectIdLine(const AiAircraft& aircraft);
// Writes one line per live aircraft in the simulator, sorted byte-wise (all
// "Air" lines before the "Gnd" ones), over the old file. False when it could
// not be written; the caller reports nothing, as the file is only an aid.
bool gf_writeCallsignObjectIds();
// Shows the object id of the callsign CALLSIGN_2_OBJECTID holds ("= {}"), or
// empties the text and shows the status "callsign \"{}\" is unknown".
void gf_showObjectIdOfCallsign();
