#pragma once
// The matching steps after the registration, shared by live and static
// matching: the airline and type, the registration owner's airline, similar
// types, generic liveries and, for light aircraft, business jets and
// helicopters, any airline's liveries of the type or a similar type.

#include "traffic/records/aircraft_record.h"

// The special airline codes: private aircraft, generic liveries.
inline constexpr std::string_view g_privateAirline = "PVT";
inline constexpr std::string_view g_genericAirline = "ZZZ";

// Tries the steps for a MATCHING_DEPTH of 2 to 4; returns the number of the
// step that set aircraft.liveryTitle (2 to 6), 0 when none did. With
// emptyAirline, the airline steps run also for an aircraft without airline
// (static aircraft: the registration owner's airline is still tried).
int gf_matchByRules(AircraftRecord& aircraft, int depth, bool emptyAirline);
