/*
 * Takes the listed statics out of the simulator, last entry first, matching each entry to an
 * aircraft by key.
 */
#include "airports/statics/plan/static_removals.h"

#include "airports/parked/parked_aircraft.h"
#include "traffic/records/aircraft_removal.h"
#include "traffic/tick/traffic_state.h"

#include <algorithm>

std::vector<StaticRemoval> g_staticRemovals;

void gf_executeStaticRemovals()
{
    while (!g_staticRemovals.empty()) {
        const std::int32_t key = g_staticRemovals.back().key;
        // Popped before the search, so an entry without a match still shortens the list and the
        // loop ends.
        g_staticRemovals.pop_back();
        const auto it = std::find_if(g_staticAircraft.begin(), g_staticAircraft.end(), [key](const SimAircraft& s) {
            return s.key == key && (gf_isPresentStatic(s) || gf_staticHoldsStand(s));
        });
        if (it != g_staticAircraft.end()) {
            gf_removeAiAircraft(*it);
        }
    }
}
