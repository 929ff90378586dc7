/*
 * Turns the live aircraft into list entries and, on the way, removes those parked beyond their
 * limit. It only appends, so entries left from an earlier call would stay and be sorted in with
 * the new ones.
 */
#include "airports/parked/parked_live_list.h"

#include "airports/parked/parked_aircraft.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/system_ticks.h"
#include "liveries/aircraft_types.h"
#include "traffic/records/aircraft_removal.h"
#include "traffic/tick/traffic_state.h"

#include <algorithm>

std::vector<ParkedLiveEntry> g_parkedLiveList;

namespace {

std::int32_t lf_limitMinutes(const AiAircraft& a)
{
    return a.category == g_categoryHeavy ? g_heavyParkedLiveLimitMinutes : g_parkedLiveLimitMinutes;
}

}  // namespace

void gf_buildParkedLiveList()
{
    const std::int64_t now = gf_systemTicksNow();
    for (AiAircraft& a : g_liveAircraft) {
        if (!gf_isParkedLive(a)) {
            continue;
        }
        if (a.moving) {
            g_parkedLiveList.push_back({a.callsign, a.standId, 0});
            continue;
        }
        // The division drops the seconds: 90 minutes 59 seconds counts as 90 and is still within a
        // limit of 90; removal starts at 91 full minutes.
        const auto minutes = static_cast<std::int32_t>((now - a.parkedSince) / g_systemTicksPerMinute);
        if (!g_parInitialLoadOnly.value && minutes > lf_limitMinutes(a)) {
            // The loop goes on over the same vector, so this call must not erase the element from
            // it.
            gf_removeAiAircraft(a);
            continue;
        }
        g_parkedLiveList.push_back({a.callsign, a.standId, minutes});
    }
    std::stable_sort(g_parkedLiveList.begin(), g_parkedLiveList.end(),
                     [](const ParkedLiveEntry& x, const ParkedLiveEntry& y) { return x.minutes < y.minutes; });
}
