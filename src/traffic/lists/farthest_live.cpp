/*
 * Removes live aircraft by their distance from the user, farthest first. gf_removeFarthestLive
 * makes one pass over the list and removes at most one aircraft, while gf_enforceMaxLive counts
 * those in the simulator once and calls it for each one above the limit.
 */
#include "traffic/lists/farthest_live.h"

#include "foundation/geo.h"
#include "foundation/settings/settings_catalogue.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/records/aircraft_removal.h"
#include "traffic/tick/traffic_state.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {
constexpr std::int32_t noLiveLimit = -1;
}  // namespace

bool gf_removeFarthestLive(double limitNm)
{
    const LatLon user = gf_userPosition(g_userSnapshot);
    double best = limitNm;
    std::optional<std::int32_t> chosen;
    for (const AiAircraft& a : g_liveAircraft) {
        if (a.simStatus != SimStatus::inSim) {
            continue;
        }
        const double d = gf_distanceNm(user, LatLon{a.lat, a.lon});
        // With a limit of 50, an aircraft at 50.05 nm is passed over and one at 50.2 is chosen; a
        // later one at 50.25 does not replace it, as it would have to exceed 50.3.
        if (d > best + g_farthestHysteresisNm) {
            chosen = a.key;
            best = d;
        }
    }
    if (!chosen) {
        return true;
    }
    // The key was read from this same list, unchanged since, so the search finds an entry and
    // needs no end test.
    const auto it = std::find_if(g_liveAircraft.begin(), g_liveAircraft.end(),
                                 [key = *chosen](const AiAircraft& a) { return a.key == key; });
    gf_removeAiAircraft(*it);
    return false;
}

void gf_enforceMaxLive()
{
    // The value in force: the user's own, or the park airport's learned one.
    const std::int32_t maxLive = g_parMaxLive.value;
    if (maxLive == noLiveLimit) {
        return;
    }
    const auto inSim = std::count_if(g_liveAircraft.begin(), g_liveAircraft.end(),
                                     [](const AiAircraft& a) { return a.simStatus == SimStatus::inSim; });
    for (auto n = inSim; n > maxLive; --n) {
        // Used as a distance, -1 lies more than the 0.1 nm margin below zero, so even an aircraft
        // at the user's own position can be chosen.
        gf_removeFarthestLive(noLiveLimit);
    }
}
