#include "traffic/creation/creation_stands.h"

#include "airports/files/stand_list.h"
#include "simlink/user/user_aircraft.h"

namespace {

// A stand this near a position is the one there (nautical miles, 55 m).
constexpr double standAtPositionNm = 0.029697624190064796;

// The nearest stand within the range that the test accepts.
template <class Accepts>
Stand* lf_nearestStand(const LatLon& position, double rangeNm, const Accepts& accepts)
{
    Stand* best = nullptr;
    double bestNm = rangeNm;
    for (Stand& s : g_stands) {
        if (!accepts(s)) {
            continue;
        }
        const double d = gf_distanceNm(position, LatLon{s.lat, s.lon});
        if (d <= bestNm && (best == nullptr || d < bestNm)) {
            best = &s;
            bestNm = d;
        }
    }
    return best;
}

}  // namespace

Stand* gf_freeStandFor(const LatLon& position, const AiAircraft& /*aircraft*/, double rangeNm, bool /*stopped*/)
{
    // Hook (airports and parking): gf_closestFreeStand(position, aircraft, rangeNm,
    // stopped): the stand the aircraft's half span fits (or one within 20 m,
    // learning its radius), else with the stopped mark a stand within 85 m whose
    // learned options match, and the helicopter rule. Until it is built: the
    // nearest stand not taken within the range.
    return lf_nearestStand(position, rangeNm, [](const Stand& s) { return !s.taken; });
}

std::string gf_userStandName()
{
    // Hook (airports and parking): gf_closestStandName(user position), with its
    // position cache. Until it is built: the nearest stand within 55 m of the
    // user's aircraft on the ground.
    if (!g_userOnGround.load() || g_stands.empty()) {
        return {};
    }
    const Stand* s = lf_nearestStand(gf_userPosition(g_userSnapshot), standAtPositionNm, [](const Stand&) { return true; });
    return s == nullptr ? std::string{} : s->id;
}
