#pragma once
// Parked traffic first: each aircraft RealTraffic reports parked at the park
// airport, unless it flies live, goes on the nearest free stand within 110 m of
// its reported position, and settles with a parked-traffic static already on
// that stand (the younger report keeps it). Main-loop thread.

#include "airports/files/stand.h"
#include "foundation/geo.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/records/rt_parked_record.h"
#include "traffic/records/sim_aircraft.h"

#include <cstdint>

// How far from its reported position a parked aircraft's stand may be (nautical miles).
inline constexpr double g_parkedTrafficStandReachNm = 110.0 * g_nmPerMetre;
inline constexpr const char* g_privateAirline = "PVT";

// The pass over the parked records of the last fetch, youngest first, with the
// limit of gf_wantedStaticCount: nothing when it is 0 or less, unless
// RT_PARKTRAFFIC_ONLY, which places every usable record whatever the limit.
void gf_placeAllParkedTraffic();

// One record: skipped when the plan is full (not with RT_PARKTRAFFIC_ONLY),
// when it has no callsign, when its hex id or callsign (or its ghost) was seen
// live, when a live aircraft is its aircraft, when the plan holds its aircraft
// already, and when its stand is reserved, planned or touches wings with the
// first entry planned on a neighbour. Otherwise planned on the stand (an
// airline it lacks comes from its callsign, else "PVT": the record is changed).
void gf_placeParkedTraffic(std::int64_t limit, RtParkedRecord& record);

// The live aircraft is the record's: its key is the record's hex id, its
// callsign the record's or the record's followed by "_", or its registration
// the record's (not empty).
bool gf_liveMatchesParked(const RtParkedRecord& record, const AiAircraft& live);

// False unless the static is a parked-traffic static of another aircraft (not
// named after the record's callsign followed by "*") in the simulator on the
// stand. Then the later of the two stays, and true. A record parked later than
// the static, or in the same half hour, replaces it: the static is set being
// removed and listed in g_staticRemovals, and placeRecord is true. Otherwise
// the static keeps the stand: the stand is marked planned, the static's place
// is entered in the plan again under its own name (unless the plan already
// holds its aircraft), and placeRecord is false.
bool gf_resolveParkedTrafficStatic(Stand& stand, const RtParkedRecord& record, SimAircraft& s, bool& placeRecord);
