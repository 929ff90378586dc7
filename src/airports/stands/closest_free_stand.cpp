#include "airports/stands/closest_free_stand.h"

#include "airports/files/stand_list.h"
#include "airports/learning/learn_changes.h"
#include "airports/learning/option_tests.h"
#include "airports/stands/closest_stand_name.h"
#include "airports/stands/stand_fit.h"
#include "liveries/aircraft_types.h"

namespace {

// The stand was too small for the aircraft parked on it: it is as large as the aircraft.
void lf_learnRadius(Stand& stand, double halfSpanNm)
{
    stand.radiusChanged = true;
    stand.radius = halfSpanNm - g_learnedRadiusMarginNm;
    gf_countLearnChange();
}

}  // namespace

std::vector<Stand>::iterator gf_closestFreeStand(const LatLon& position, const AircraftRecord& aircraft,
                                                 double maxDistanceNm, bool fallback)
{
    const auto none = g_stands.end();
    auto chosen = none;
    auto fallbackStand = none;
    auto tooSmall = none;
    double best = g_standSearchStartNm;
    double fallbackBest = g_standSearchStartNm;
    for (auto it = g_stands.begin(); it != g_stands.end(); ++it) {
        if (it->taken) {
            continue;
        }
        const double d = gf_distanceNm(position, LatLon{it->lat, it->lon});
        const bool fits = gf_fitsStand(aircraft.halfSpan, *it);
        if (d <= maxDistanceNm && d < best) {
            if (fits) {
                chosen = it;
                best = d;
                fallback = false;
            } else if (d <= g_tooSmallStandReachNm) {
                chosen = it;
                best = d;
                tooSmall = it;
                fallback = false;
            }
            // A nearer stand that is too small and not close enough is passed over, and is no fallback.
        } else if (fallback && d <= g_fallbackStandReachNm && d < fallbackBest && fits &&
                   gf_hasMatchingOption(it->options, aircraft.callsign, aircraft)) {
            fallbackStand = it;
            fallbackBest = d;
        }
    }
    if (chosen == none) {
        chosen = fallbackStand;
    }
    if (chosen == none) {
        return none;
    }
    if (chosen->heli != (aircraft.category == g_categoryRotorcraft)) {
        return none;
    }
    if (chosen == tooSmall) {
        // On the stand chosen itself, not on the first stand with its number.
        lf_learnRadius(*chosen, aircraft.halfSpan);
    }
    return chosen;
}
