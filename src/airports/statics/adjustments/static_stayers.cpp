/*
 * Collects the kept statics as copied records and orders them by age.
 */
#include "airports/statics/adjustments/static_stayers.h"

#include "foundation/time/week_slot_age.h"

#include <algorithm>

std::vector<StaticStayer> g_staticStayers;

void gf_addStayer(const SimAircraft& s)
{
    g_staticStayers.push_back(StaticStayer{s.callsign, s.learnCs, s.coupledCs, s.registration, s.airline, s.type,
                                           s.parkedSlot, s.standId, false, s.key});
}

void gf_sortStayersLatestFirst(const WeekSlot& now)
{
    // Fewer half hours ago sorts first: parked 2 ago comes before 5 ago. Being stable, it leaves
    // equal ages in the order they were added.
    std::stable_sort(g_staticStayers.begin(), g_staticStayers.end(),
                     [&now](const StaticStayer& a, const StaticStayer& b) {
                         return gf_halfHoursAgo(now, a.parkedSlot) < gf_halfHoursAgo(now, b.parkedSlot);
                     });
}
