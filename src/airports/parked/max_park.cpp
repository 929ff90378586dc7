/*
 * Makes room at the park airport in two independent steps: first a parked live aircraft may go,
 * then a static one. Each call removes at most one of each, so a larger surplus shrinks over
 * repeated calls.
 */
#include "airports/parked/max_park.h"

#include "airports/parked/parked_aircraft.h"
#include "airports/parked/parked_live_ranking.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/week_slot_age.h"
#include "window_state/main_window.h"
#include "traffic/records/aircraft_removal.h"
#include "traffic/records/stand_label.h"
#include "traffic/tick/traffic_state.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// Latest parked first, by the half hours back from the traffic clock's half
// hour: a number, so the order is well defined whatever days the slots cover.
void lf_sortStaticsLatestFirst()
{
    const WeekSlot now = WeekSlot::fromPacked(g_weekSlotNow.load());
    std::stable_sort(g_staticAircraft.begin(), g_staticAircraft.end(), [&now](const SimAircraft& a, const SimAircraft& b) {
        return gf_halfHoursAgo(now, a.parkedSlot) < gf_halfHoursAgo(now, b.parkedSlot);
    });
}

void lf_removeLongestParkedLive()
{
    const std::vector<ParkedLiveRank> ranking = gf_rankParkedLive();
    if (ranking.empty()) {
        return;
    }
    // The ranking carries keys, not references, so the aircraft is looked up again in the live
    // list.
    const std::int32_t key = ranking.front().key;
    const auto it = std::find_if(g_liveAircraft.begin(), g_liveAircraft.end(),
                                 [key](const AiAircraft& a) { return a.key == key && gf_isParkedLive(a); });
    if (it == g_liveAircraft.end()) {
        return;
    }
    gf_logLine(fmt::format("{:}: {:8} max park exceeded, removed", gf_standLabel(*it), it->callsign));
    gf_removeAiAircraft(*it);
}

}  // namespace

void gf_enforceMaxPark(std::int32_t n)
{
    if (g_parRtParktrafficOnly.value) {
        return;
    }
    // Counted once, before any removal: the static check below still includes a live aircraft
    // removed in this call. With max 10, p 10, n 1 and one static, both steps act.
    const auto p = static_cast<std::int32_t>(std::count_if(g_liveAircraft.begin(), g_liveAircraft.end(), gf_isParkedLive));
    const std::int32_t max = g_window.maxPark;
    if (!g_parInitialLoadOnly.value && max > 0 && p + n > max) {
        lf_removeLongestParkedLive();
    }
    const auto s =
        static_cast<std::int32_t>(std::count_if(g_staticAircraft.begin(), g_staticAircraft.end(), gf_isPresentStatic));
    if (s == 0 || p + n + s <= max) {
        return;
    }
    // This reorders the shared list itself, so references and iterators into g_staticAircraft name
    // other aircraft afterwards.
    lf_sortStaticsLatestFirst();
    SimAircraft& earliest = g_staticAircraft.back();
    // Only the last static is tried; when it is in another state, such as already being removed,
    // no other one goes in its place.
    if (earliest.simStatus == SimStatus::inSim) {
        gf_removeAiAircraft(earliest);
    }
}
