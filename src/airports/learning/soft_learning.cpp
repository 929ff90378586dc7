/*
 * Gives an aircraft seen near the park airport without a stand a guessed one, going from the
 * strongest evidence to the weakest. A stand that already holds a soft sighting of it is tried
 * first, then the park-slot guard and the search for a known real option decide whether a guess is
 * allowed, and only then is a candidate stand looked for. The guard has stored a park slot by the
 * time gf_learnSoftOnStand runs, so that last step takes it back when no option could be added.
 */
#include "airports/learning/soft_learning.h"

#include "airports/files/stand_list.h"
#include "airports/learning/option_learning.h"
#include "airports/learning/option_tests.h"
#include "airports/learning/park_slots.h"
#include "airports/park/park_airport_state.h"
#include "airports/stands/stand_candidates.h"
#include "foundation/geo.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/traffic_clock.h"

#include <algorithm>

namespace {

bool lf_softLearningApplies(const AiAircraft& aircraft)
{
    if (!g_parLearnSoft.value || !g_softLearningAllowed || g_parkAirport.code.empty()) {
        return false;
    }
    const double nm = gf_distanceNm(LatLon{aircraft.lat, aircraft.lon}, LatLon{g_parkAirport.lat, g_parkAirport.lon});
    return nm <= g_softLearningReachNm && aircraft.standId == 0;
}

}  // namespace

void gf_learnSoftOption(const AiAircraft& aircraft)
{
    if (!lf_softLearningApplies(aircraft)) {
        return;
    }
    const WeekSlot key = gf_currentWeekSlot();
    const auto hexId = static_cast<std::uint32_t>(aircraft.key);
    const auto sighted = std::find_if(g_stands.begin(), g_stands.end(),
                                      [hexId](const Stand& s) { return s.softSightings.contains(hexId); });
    // A sighting from this very week slot is not extended, and neither is one that
    // gf_addSoftOption refuses: both go on to the guard below.
    if (sighted != g_stands.end() && sighted->softSightings.at(hexId).slot != key &&
        gf_addSoftOption(sighted->number, aircraft, true, key)) {
        // The guard has not run on this path, so the slot is stored here.
        gf_storeParkSlot(aircraft.key, key.slot);
        return;
    }
    if (!gf_checkParkSlotGuard(key, aircraft.key, false)) {
        return;
    }
    // An aircraft known as a real parker around this time needs no guess.
    const bool knownParker = std::any_of(g_stands.begin(), g_stands.end(), [&](const Stand& s) {
        return gf_findRealOptionAroundSlot(s.options, key.day, key.slot, aircraft.registration) != s.options.end();
    });
    if (knownParker) {
        return;
    }
    const auto guessed = gf_standCandidates(key, aircraft, true);
    if (guessed != g_stands.end()) {
        gf_learnSoftOnStand(guessed->number, aircraft, key);
    }
}

bool gf_learnSoftOnStand(std::int32_t standNumber, const AircraftRecord& aircraft, const WeekSlot& key)
{
    if (gf_addSoftOption(standNumber, aircraft, false, key)) {
        return true;
    }
    gf_dropParkSlot(aircraft.key);
    return false;
}
