/*
 * Settles, static by static, whether an aircraft already standing keeps its stand or makes room
 * for the plan. The two passes share g_staticPlan: a static that wins has its entry erased, so
 * creation makes no second one, while a static that loses leaves the entry there for creation to
 * use. Winners go to g_staticStayers and losers to g_staticRemovals. The plan and the seen live
 * ids must be filled beforehand, and lookups take the first match, so the order of the plan
 * decides between several entries. The check of a single static comes first; the review of all
 * learned statics then relies on what it left in the plan.
 */
#include "airports/statics/adjustments/static_review.h"

#include "airports/files/stand_list.h"
#include "airports/learning/fit_reach.h"
#include "airports/parked/parked_aircraft.h"
#include "airports/statics/adjustments/static_stayers.h"
#include "airports/statics/creation/static_creation.h"
#include "airports/statics/plan/seen_live_ids.h"
#include "airports/statics/plan/static_removals.h"
#include "foundation/geo.h"
#include "liveries/aircraft_types.h"
#include "traffic/tick/traffic_state.h"

#include <algorithm>
#include <string>

namespace {

// An empty callsign matches nothing; otherwise an entry without a callsign would match a static
// named just "*".
bool lf_named(const std::string& name, const std::string& callsign)
{
    return !callsign.empty() && name == callsign + "*";
}

// Two empty texts do not count as equal, so aircraft without a registration are not taken for one
// another.
bool lf_sameText(const std::string& a, const std::string& b)
{
    return !a.empty() && a == b;
}

void lf_listRemoval(const SimAircraft& s)
{
    g_staticRemovals.push_back(StaticRemoval{s.callsign, s.standId, s.key});
}

// The status matters beyond the list: static creation counts a name as in use only while creation
// is requested or the static is in the simulator, so this aircraft can be made again on another
// stand under the same name.
void lf_setRemoved(SimAircraft& s)
{
    s.simStatus = SimStatus::beingRemoved;
    lf_listRemoval(s);
}

// The static was made from the entry's option: same airline and type, named after its callsign or coupled callsign.
bool lf_isEntrysAircraft(const SimAircraft& s, const StaticPlanEntry& e)
{
    return s.airline == e.airline && s.type == e.type &&
           (lf_named(s.callsign, e.cs) || lf_named(s.callsign, e.coupledCs));
}

// The iterator holds only until the plan next changes, so callers use it at once and not after an
// erase.
template <class Test>
std::vector<StaticPlanEntry>::iterator lf_firstEntry(Test test)
{
    return std::find_if(g_staticPlan.begin(), g_staticPlan.end(), test);
}

void lf_checkParkedTrafficStatic(SimAircraft& s)
{
    if (!gf_staticHoldsStand(s)) {
        return;
    }
    // Asked before the plan is searched: a live aircraft loses its static even when the plan has
    // an entry for it on this very stand.
    if (g_seenLiveHexids.contains(s.ptHexid)) {
        lf_setRemoved(s);
        return;
    }
    // Searched by name or registration and not by stand, so that a move shows: for "ABC12*" on
    // stand 7, an entry ABC12 on stand 7 keeps the static, while one on stand 9 removes it and
    // stays in the plan to be created there.
    const auto e = lf_firstEntry([&s](const StaticPlanEntry& p) {
        return lf_named(s.callsign, p.cs) || lf_named(s.callsign, p.coupledCs) || lf_sameText(p.reg, s.registration);
    });
    if (e != g_staticPlan.end() && e->standNumber == s.standId) {
        gf_addStayer(s);
        g_staticPlan.erase(e);
        return;
    }
    lf_setRemoved(s);
}

void lf_checkLearnedStatic(bool dropLearned, SimAircraft& s, const WeekSlot& now)
{
    if (dropLearned || !gf_staticHoldsStand(s)) {
        return;
    }
    const auto e = lf_firstEntry(
        [&s](const StaticPlanEntry& p) { return p.standNumber == s.standId || lf_named(s.callsign, p.cs); });
    // Nothing in the plan competes, so the static is left untouched here; gf_reviewLearnedStatic
    // decides about it later.
    if (e == g_staticPlan.end()) {
        return;
    }
    const bool same = lf_named(s.callsign, e->cs) && s.airline == e->airline && s.type == e->type;
    if (gf_entryLaterThanStatic(*e, s, now) && !same) {
        lf_setRemoved(s);
        return;
    }
    // The static is not added to the stayers here, since gf_reviewLearnedStatics does that; adding
    // it in both places would list it twice.
    g_staticPlan.erase(e);
}

// Either callsign is enough, as the aircraft may be flying under the coupled one. Empty ones are
// not looked up.
bool lf_flyingLive(const SimAircraft& s)
{
    return (!s.learnCs.empty() && g_seenLiveCallsigns.contains(s.learnCs)) ||
           (!s.coupledCs.empty() && g_seenLiveCallsigns.contains(s.coupledCs));
}

// The later of the entry and the static stays.
void lf_settle(const SimAircraft& s, std::vector<StaticPlanEntry>::iterator e, bool staticWins)
{
    // Erasing makes e invalid, so callers return right after this.
    if (staticWins) {
        gf_addStayer(s);
        g_staticPlan.erase(e);
    } else {
        lf_listRemoval(s);
    }
}

// The first option of the stand of today named after the stayer, of its airline and type.
const StandOption* lf_optionNamedAfter(const StaticStayer& t, const Stand& stand, const WeekSlot& now)
{
    std::string cs = t.callsign;
    if (cs.ends_with('*')) {
        cs.pop_back();
    }
    const auto o = std::find_if(stand.options.begin(), stand.options.end(), [&](const StandOption& x) {
        return x.id > 0 && x.day == now.day && x.cs == cs && x.airline == t.airline && x.type == t.type;
    });
    // The pointer leads into the stand's own options and holds only while that list is unchanged.
    return o == stand.options.end() ? nullptr : &*o;
}

bool lf_leavesAfter(const StandOption& o, const Stand& stand, const WeekSlot& now)
{
    const WeekSlot next = gf_halfHourAfter(now);
    // An option's bits cover one day. At slot 20 the option's own bit 21 is tested; in the last
    // half hour of the day the next slot is 0 of another day, so the options of that day have to
    // be searched instead.
    if (next.day == now.day) {
        return !o.halfHours.test(static_cast<std::size_t>(next.slot));
    }
    return std::none_of(stand.options.begin(), stand.options.end(), [&](const StandOption& p) {
        return p.id > 0 && p.day == next.day && p.airline == o.airline && p.type == o.type && p.halfHours.test(0);
    });
}

void lf_markLeavingStayer(StaticStayer& t, const WeekSlot& now)
{
    // Only a static named after learnCs qualifies, not one named after its coupled callsign. The
    // empty test is needed because an empty text is found in every string.
    if (t.coupledCs.empty() || t.learnCs.empty() || t.callsign.find(t.learnCs) == std::string::npos) {
        return;
    }
    const Stand* stand = gf_standByNumber(t.standNumber);
    if (stand == nullptr) {
        return;
    }
    // Without a matching option the stayer keeps leaving as it was, which is false from
    // gf_addStayer.
    if (const StandOption* o = lf_optionNamedAfter(t, *stand, now)) {
        t.leaving = lf_leavesAfter(*o, *stand, now);
    }
}

}  // namespace

// With now at slot 20 and offset 2 the entry dates from slot 18: later than a static parked at 17,
// but not than one parked at 18.
bool gf_entryLaterThanStatic(const StaticPlanEntry& e, const SimAircraft& s, const WeekSlot& now)
{
    return gf_isLaterWeekSlot(gf_halfHoursBackOnWeek(now, e.offset), s.parkedSlot);
}

void gf_checkStaticAgainstParkedTraffic(bool dropLearned, SimAircraft& s, const WeekSlot& now)
{
    if (s.parkedTraffic) {
        lf_checkParkedTrafficStatic(s);
    } else {
        lf_checkLearnedStatic(dropLearned, s, now);
    }
}

bool gf_resolveNeighbourEntry(const SimAircraft& s, double h, std::int32_t neighbour, const WeekSlot& now)
{
    const Stand* stand = gf_standByNumber(neighbour);
    if (stand == nullptr) {
        return false;
    }
    const double apart = gf_distanceNm(LatLon{s.standLat, s.standLon}, LatLon{stand->lat, stand->lon});
    // Half spans of 0.010 and 0.012 nm reach 0.022 nm, so stands 0.020 nm apart collide; reaching
    // exactly the distance does not count.
    const auto e = lf_firstEntry([&](const StaticPlanEntry& p) {
        return p.standNumber == neighbour && gf_halfWingspanNm(p.type) + h > apart;
    });
    if (e == g_staticPlan.end()) {
        return false;
    }
    lf_settle(s, e, !gf_entryLaterThanStatic(*e, s, now));
    return true;
}

void gf_reviewLearnedStatic(const SimAircraft& s, const WeekSlot& now)
{
    if (lf_flyingLive(s)) {
        lf_listRemoval(s);
        return;
    }
    const auto e = lf_firstEntry([&s](const StaticPlanEntry& p) { return p.standNumber == s.standId; });
    if (e != g_staticPlan.end()) {
        // The entry's own aircraft stays even if the entry is later; otherwise it would be removed
        // only to be created again on the same stand.
        lf_settle(s, e, lf_isEntrysAircraft(s, *e) || !gf_entryLaterThanStatic(*e, s, now));
        return;
    }
    if (const Stand* stand = gf_standByNumber(s.standId)) {
        const double h = gf_halfWingspanNm(s.type);
        for (const std::int32_t n : stand->neighbours) {
            if (gf_resolveNeighbourEntry(s, h, n, now)) {
                return;
            }
        }
    }
    // Reached only when no entry competes for the space. The fit reach is set by gf_fitSearch, so
    // the plan has to be filled before this review.
    if (gf_optionWithinFitReach(now, s.standId, s)) {
        gf_addStayer(s);
    } else {
        lf_listRemoval(s);
    }
}

void gf_reviewLearnedStatics(const WeekSlot& now)
{
    // The review only adds to the stayers and removals and erases plan entries; g_staticAircraft
    // must not grow or shrink during this loop.
    for (const SimAircraft& s : g_staticAircraft) {
        if (!s.parkedTraffic && gf_staticHoldsStand(s)) {
            gf_reviewLearnedStatic(s, now);
        }
    }
    // Sorting and marking cover the whole list, including the parked-traffic stayers added by the
    // earlier check.
    gf_sortStayersLatestFirst(now);
    for (StaticStayer& t : g_staticStayers) {
        lf_markLeavingStayer(t, now);
    }
}
