/*
 * Takes one key per call from g_coupledCheckIds, finds its live aircraft and removes at most one
 * static twin of it. The search for coupled callsigns comes before the comparison with the
 * statics, and coupledSearched keeps it from running again when the same key is queued twice.
 */
#include "traffic/lists/coupled_check.h"

#include "airports/learning/coupled_callsigns.h"
#include "foundation/time/week_slot.h"

#include "traffic/lists/static_twin.h"
#include "traffic/records/aircraft_removal.h"
#include "traffic/tick/traffic_state.h"

#include <algorithm>

std::deque<std::int32_t> g_coupledCheckIds;

void gf_coupledCheck()
{
    if (g_coupledCheckIds.empty()) {
        return;
    }
    const std::int32_t key = g_coupledCheckIds.front();
    // Taken out before the lookup, so a key that leads to no aircraft or to an empty callsign is
    // not tried again.
    g_coupledCheckIds.pop_front();
    const auto live = std::find_if(g_liveAircraft.begin(), g_liveAircraft.end(),
                                   [key](const AiAircraft& a) { return a.key == key; });
    if (live == g_liveAircraft.end()) {
        return;
    }
    if (!live->coupledSearched) {
        gf_searchForCoupledCsAroundThisTime(WeekSlot::fromPacked(g_weekSlotNow), *live);
        live->coupledSearched = true;
    }
    if (live->callsign.empty()) {
        return;
    }
    for (SimAircraft& s : g_staticAircraft) {
        if (gf_isStaticTwinOfLive(*live, s)) {
            gf_removeAiAircraft(s);
            return;
        }
    }
}
