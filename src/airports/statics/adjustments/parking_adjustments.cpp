/*
 * Works out which static aircraft are to leave and which are to be added so that the park airport
 * approaches the wanted count. Each run empties the shared lists, counts the parked live aircraft,
 * takes in parked traffic, fills the remaining room from learned options and trims what is too
 * much. The plan, the stayers and the removals are passed between these steps as global lists, so
 * the order of the steps matters. Removals are only collected on the way and carried out together
 * at the end, or earlier when parked traffic alone decides.
 */
#include "airports/statics/adjustments/parking_adjustments.h"

#include "airports/files/stand_list.h"
#include "airports/parked/parked_aircraft.h"
#include "airports/parked/parked_live_list.h"
#include "airports/parked/parked_live_ranking.h"
#include "airports/statics/adjustments/static_review.h"
#include "airports/statics/adjustments/static_stayers.h"
#include "airports/statics/placement/learned_fill.h"
#include "airports/statics/placement/parked_placement.h"
#include "airports/statics/plan/plan_preparation.h"
#include "airports/statics/plan/seen_live_ids.h"
#include "airports/statics/plan/static_plan.h"
#include "airports/statics/plan/static_removals.h"
#include "airports/statics/plan/wanted_static_count.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/text/text_format.h"
#include "window_state/main_window.h"
#include "window_state/status_line.h"
#include "window_state/control_groups.h"
#include "window_state/window_requests.h"
#include "traffic/parked/parked_traffic.h"
#include "traffic/records/aircraft_removal.h"
#include "traffic/tick/traffic_state.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::size_t parkedLiveRoom = 64;

std::int64_t lf_size(const auto& list)
{
    // Signed, because the differences taken from these sizes can fall below zero.
    return static_cast<std::int64_t>(list.size());
}

// Every option numbered afresh: those the last plan disabled are usable again.
void lf_renumberOptions()
{
    for (Stand& stand : g_stands) {
        std::int32_t id = 0;
        for (StandOption& o : stand.options) {
            // Numbering starts at 1 because an id of 0 marks a disabled option.
            o.id = ++id;
        }
    }
}

void lf_markPlanned(std::int32_t standNumber)
{
    // A number that belongs to no stand is passed over.
    if (Stand* stand = gf_standByNumber(standNumber)) {
        stand->markPlanned();
    }
}

void lf_rebuildParkedLiveList()
{
    g_parkedLiveList.clear();
    gf_buildParkedLiveList();
}

// The removals carried out; the controls stay locked while the plan is worked off.
void lf_executeRemovals()
{
    gf_executeStaticRemovals();
    // Locks only when there is a plan to work off and the controls are not locked already.
    if (!g_staticPlan.empty() && !g_parkingControlsLocked) {
        gf_lockParkingControls();
    }
}

// The first live aircraft parked on the stand goes.
void lf_removeParkedLiveOn(std::int32_t standNumber)
{
    // The motion state and simulator status are tested too, so an aircraft that has the stand's
    // number but is not parked there in the simulator is left alone.
    const auto it = std::find_if(g_liveAircraft.begin(), g_liveAircraft.end(), [standNumber](const AiAircraft& a) {
        return a.standId == standNumber && a.motionState == MotionState::parked && a.simStatus == SimStatus::inSim;
    });
    if (it != g_liveAircraft.end()) {
        gf_removeAiAircraft(*it);
    }
}

// Plan entries go first (the largest offsets), then stayers (the earliest
// parked), then parked live aircraft (the longest parked).
void lf_trimSurplus(std::int64_t wanted)
{
    // With 4 parked live, 2 planned, 3 stayers and 3 wanted the surplus is 6: both plan entries
    // go, then the 3 stayers, then 1 live aircraft. A surplus of zero or less changes nothing.
    std::int64_t surplus = lf_size(g_parkedLiveList) + lf_size(g_staticPlan) + lf_size(g_staticStayers) - wanted;
    while (surplus > 0 && (!g_staticPlan.empty() || !g_staticStayers.empty())) {
        if (!g_staticPlan.empty()) {
            // Takes the largest offset only if gf_sortPlanByOffset(true) has run before.
            g_staticPlan.pop_back();
        } else {
            const StaticStayer& t = g_staticStayers.back();
            // A plan entry can simply be dropped, but a stayer is already standing and needs a
            // removal. It is copied before pop_back, which ends the life of the element t refers
            // to.
            g_staticRemovals.push_back(StaticRemoval{t.callsign, t.standNumber, t.key});
            g_staticStayers.pop_back();
        }
        --surplus;
    }
    // Wanted 0 means no statics, not no parked live aircraft: the trim of the
    // parked live aircraft, like the one before the plan, needs a wanted count.
    if (g_parInitialLoadOnly.value || wanted <= 0) {
        return;
    }
    while (surplus > 0 && !g_parkedLiveList.empty()) {
        const std::int32_t stand = g_parkedLiveList.back().standNumber;
        g_parkedLiveList.pop_back();
        lf_removeParkedLiveOn(stand);
        --surplus;
    }
}

// True when the parked traffic settled everything (RT_PARKTRAFFIC_ONLY).
bool lf_parkedTrafficPass(bool dropLearned, const WeekSlot& ws)
{
    const bool parkTrafficOnly = g_parRtParktrafficOnly.value;
    if (!gf_fetchParkedTraffic()) {
        // Without a fetch the parked-traffic-only mode still carries out the removals collected so
        // far; otherwise the caller goes on with the learned options.
        if (parkTrafficOnly) {
            lf_executeRemovals();
            return true;
        }
        return false;
    }
    gf_placeAllParkedTraffic();
    for (SimAircraft& s : g_staticAircraft) {
        gf_checkStaticAgainstParkedTraffic(dropLearned, s, ws);
    }
    // The learned fill has not run yet, so the plan's size can serve as the count from parked
    // traffic.
    const auto fromPt = static_cast<std::int32_t>(g_staticPlan.size());
    gf_logLine(fmt::format("{} parking position{} from PT", fromPt, gf_plural(fromPt)));
    if (!parkTrafficOnly) {
        return false;
    }
    gf_showStatus(fmt::format("ParkTraffic changes: {} to be removed, {} to be added", g_staticRemovals.size(),
                              g_staticPlan.size()),
                  true);
    lf_executeRemovals();
    return true;
}

}  // namespace

void gf_parkingAdjustments(bool dropLearned)
{
    const WeekSlot ws = gf_logTrafficDay();
    gf_refreshSeenLiveIds();
    gf_lockParkingControls();
    // Reads and clears the flag in one step, so a change by another thread in between is not lost.
    if (g_window.softOptionsUsed.exchange(false)) {
        gf_repaintArea(WindowArea::ParkPanel);
    }

    // The counts below are taken from the sizes of these lists, so nothing of an earlier run may
    // remain in them.
    g_staticRemovals.clear();
    g_staticStayers.clear();
    g_staticStayers.reserve(g_staticStayersRoom);
    g_parkedLiveList.clear();
    g_parkedLiveList.reserve(parkedLiveRoom);
    g_staticPlan.clear();
    g_staticPlan.reserve(g_staticPlanRoom);

    gf_clearStandMarks();
    lf_renumberOptions();
    gf_reserveUserStands();

    if (dropLearned) {
        for (const SimAircraft& s : g_staticAircraft) {
            // One still being created goes too: it would stand there once it arrives.
            if (!s.parkedTraffic && gf_staticHoldsStand(s)) {
                g_staticRemovals.push_back(StaticRemoval{s.callsign, s.standId, s.key});
            }
        }
    }

    const std::int64_t wanted = gf_wantedStaticCount();
    gf_buildParkedLiveList();
    // With 12 live aircraft parked and 10 wanted, 2 are removed. A wanted count of 0 leaves them
    // all.
    if (!g_parRtParktrafficOnly.value && wanted > 0 && lf_size(g_parkedLiveList) > wanted) {
        const std::int64_t surplus = lf_size(g_parkedLiveList) - wanted;
        gf_showStatus(fmt::format("Parking adjustments: {} more live ac than wanted", surplus), true);
        gf_removeSurplusParkedLive(static_cast<std::int32_t>(surplus));
        // The removals made the list out of date, and only the aircraft that remain may mark their
        // stands and be counted.
        lf_rebuildParkedLiveList();
    }
    for (const ParkedLiveEntry& p : g_parkedLiveList) {
        lf_markPlanned(p.standNumber);
    }

    if (lf_parkedTrafficPass(dropLearned, ws)) {
        return;
    }

    const std::int64_t count = lf_size(g_parkedLiveList) + lf_size(g_staticPlan) + lf_size(g_staticStayers);
    for (const StaticStayer& t : g_staticStayers) {
        lf_markPlanned(t.standNumber);
    }
    // With 20 wanted and 5 live, 3 planned and 4 staying, the count is 12 and there is room for 8
    // more.
    if (wanted - count > 0) {
        gf_fillFromLearned(ws, wanted, static_cast<std::int32_t>(count));
    }

    gf_reviewLearnedStatics(ws);
    // A stayer that leaves stays in the simulator until it goes by itself; it counts as neither.
    std::erase_if(g_staticStayers, [](const StaticStayer& t) { return t.leaving; });

    // Puts the largest offsets last, where the trim takes entries off. It follows the fill and the
    // review, so the trim sees the final lists.
    gf_sortPlanByOffset(true);
    lf_trimSurplus(wanted);

    // The trim's order has served its purpose, so the plan is sorted the other way before it is
    // worked off.
    gf_sortPlanByOffset(false);
    gf_showStatus(fmt::format("Parking adjustments: {} to be removed, {} to be added\n", g_staticRemovals.size(),
                              g_staticPlan.size()),
                  true);
    lf_executeRemovals();
}
