#pragma once
// The live traffic received while the plan's collection ran: an aircraft
// flying live is not parked as a static at the same time. Main-loop thread.

#include <cstdint>
#include <set>
#include <string>

extern std::set<std::string> g_seenLiveCallsigns;
extern std::set<std::int32_t> g_seenLiveHexids;

// Empties both sets and fills them with what the traffic reader collected
// since the collection was started; ends the collection.
void gf_refreshSeenLiveIds();

// The callsign, or it followed by "_" (its ghost), was seen live. False for an empty callsign.
bool gf_seenLiveCallsign(const std::string& callsign);
