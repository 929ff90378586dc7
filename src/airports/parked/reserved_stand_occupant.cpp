/*
 * Looks up the reserved stand and clears it of one aircraft per call, trying the static list
 * before the live one.
 */
#include "airports/parked/reserved_stand_occupant.h"

#include "airports/files/stand_list.h"
#include "airports/park/park_airport_state.h"
#include "airports/parked/parked_aircraft.h"
#include "traffic/records/aircraft_removal.h"
#include "traffic/tick/traffic_state.h"

#include <algorithm>

void gf_removeReservedStandOccupant()
{
    // The main loop's own reads of the park airport's state need no lock.
    const auto stand = gf_findStandById(g_reservedStand);
    if (stand == g_stands.end()) {
        return;
    }
    // The reservation names a stand by its id, but the aircraft's standId holds the stand's number
    // in the list, so the id has to be translated first.
    const std::int32_t number = stand->number;
    const auto staticOnIt = std::find_if(g_staticAircraft.begin(), g_staticAircraft.end(), [number](const SimAircraft& s) {
        return s.standId == number && s.simStatus == SimStatus::inSim;
    });
    if (staticOnIt != g_staticAircraft.end()) {
        gf_removeAiAircraft(*staticOnIt);
        // A live aircraft on the same stand stays until a later call finds no static there.
        return;
    }
    const auto liveOnIt = std::find_if(g_liveAircraft.begin(), g_liveAircraft.end(), [number](const AiAircraft& a) {
        return a.standId == number && gf_isParkedLive(a);
    });
    if (liveOnIt != g_liveAircraft.end()) {
        gf_removeAiAircraft(*liveOnIt);
    }
}
