/*
 * Searches g_stands for the stand nearest to a position and remembers the last answer with its
 * position. The entry points that take no lock beforehand end in the locked search, which reads
 * the list and the cache under the same mutex.
 */
#include "airports/stands/closest_stand_name.h"

#include "airports/files/stand_list.h"
#include "airports/park/park_airport_state.h"
#include "simlink/user/user_aircraft.h"

#include <mutex>

namespace {

// Under the stand lock.
struct UserStandCache {
    bool valid = false;
    LatLon position;
    std::string name;
};
UserStandCache g_userStandCache;

}  // namespace

std::string gf_closestStandNameLocked(const LatLon& position)
{
    // Tested before the cache, so a name kept from the ground is not returned in the air.
    if (g_stands.empty() || !g_userOnGround) {
        return "";
    }
    UserStandCache& cache = g_userStandCache;
    // An exact comparison: the smallest move leads to a new search.
    if (cache.valid && cache.position.lat == position.lat && cache.position.lon == position.lon) {
        return cache.name;
    }
    std::string best;
    double bestDistance = g_standSearchStartNm;
    for (const Stand& stand : g_stands) {
        const double d = gf_distanceNm(position, LatLon{stand.lat, stand.lon});
        if (d <= g_userStandReachNm && d < bestDistance) {
            best = stand.id;
            bestDistance = d;
        }
    }
    // An empty answer is kept as well, so standing away from the stands costs no repeated search.
    cache = UserStandCache{true, position, best};
    return best;
}

std::string gf_closestStandName(const LatLon& position)
{
    const std::lock_guard lock(g_standsMutex);
    return gf_closestStandNameLocked(position);
}

std::string gf_userStandName()
{
    return gf_closestStandName(gf_userPosition(gf_userAircraftCopy()));
}

void gf_forgetUserStandLocked()
{
    g_userStandCache = UserStandCache{};
}
