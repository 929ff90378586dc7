#pragma once
// The park airport's stands as the creation of a parked live aircraft asks for
// them. Main-loop thread (its own reads of the stands need no lock).

#include "airports/files/stand.h"
#include "foundation/geo.h"
#include "traffic/records/ai_aircraft.h"

#include <string>

// The stand for the aircraft at a position, within rangeNm (nautical miles); nullptr when none.
Stand* gf_freeStandFor(const LatLon& position, const AiAircraft& aircraft, double rangeNm, bool stopped);
// The id of the stand under the user's aircraft; empty when the user is not on
// the ground or no stand lies within 55 m.
std::string gf_userStandName();
