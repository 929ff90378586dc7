/*
 * Gives free stands one learned option each for a given half hour. gf_searchStands works out the
 * half hour and walks the stands; lf_searchStand collects the ids of the options that pass,
 * settles on one, checks that its aircraft is not represented elsewhere, and records a find. Two
 * marks carry over to later passes: a planned stand is skipped, and an option whose id was set to
 * 0 no longer passes. The stand marks, the plan and the live lists therefore have to be prepared
 * before the first pass.
 */
#include "airports/statics/placement/stand_search.h"

#include "airports/files/stand_list.h"
#include "airports/parked/parked_aircraft.h"
#include "airports/learning/option_tests.h"
#include "airports/statics/placement/option_represented.h"
#include "airports/statics/plan/random_order.h"
#include "foundation/geo.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "liveries/aircraft_types.h"
#include "traffic/tick/traffic_state.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <optional>

namespace {

// The first static in the simulator on a neighbour stand touches wings with an aircraft of the option's type.
bool lf_collides(const Stand& stand, const StandOption& option)
{
    const LatLon here{stand.lat, stand.lon};
    for (const std::int32_t neighbour : stand.neighbours) {
        const auto s = std::find_if(g_staticAircraft.begin(), g_staticAircraft.end(), [neighbour](const SimAircraft& a) {
            return a.standId == neighbour && gf_staticHoldsStand(a);
        });
        // Wings touch when the two stands lie closer than both half wingspans together: half spans
        // of 0.010 and 0.012 nm collide at a distance of 0.020 nm, but not at 0.025.
        if (s != g_staticAircraft.end() &&
            gf_distanceNm(LatLon{s->standLat, s->standLon}, here) < gf_halfWingspanNm(option.type) + gf_halfWingspanNm(s->type)) {
            return true;
        }
    }
    return false;
}

bool lf_passes(const Stand& stand, const StandOption& o, const WeekSlot& key, bool soft)
{
    // WEEK lifts only the day test; the half hour must still be one of the option's. nearPlanned
    // speaks for the planned neighbours, lf_collides for the statics already standing, so both are
    // needed.
    return o.id != 0 && o.soft == soft && (o.day == key.day || g_parWeek.value) &&
           o.halfHours.test(static_cast<std::size_t>(key.slot)) && (!stand.heli || g_parHelicopters.value) &&
           !stand.nearPlanned && !lf_collides(stand, o);
}

// The option of a learned static standing on the stand: the first such static's first option.
std::optional<std::int32_t> lf_optionOfStandingStatic(const Stand& stand)
{
    for (const SimAircraft& s : g_staticAircraft) {
        if (s.parkedTraffic || s.standId != stand.number) {
            continue;
        }
        for (const StandOption& o : stand.options) {
            // Callsign, airline and type must all agree. A static that fits none of the stand's
            // options is passed over and the search goes on with the next static.
            if ((s.callsign == o.cs + "*" || s.callsign == o.coupledCs + "*") && gf_sameAirlineAndType(o, s)) {
                return o.id;
            }
        }
    }
    return std::nullopt;
}

// Named after the callsign (true) or after the coupled callsign (false): the
// callsign when the option's aircraft still stands there in the half hour
// after now, the coupled callsign when it leaves under that one.
bool lf_useCs(const Stand& stand, const StandOption& o, const WeekSlot& ws)
{
    if (o.coupledCs.empty()) {
        return true;
    }
    const WeekSlot next = gf_halfHourAfter(ws);
    // Within the same day the option's own half hours tell whether it is still there: at slot 20
    // bit 21 is tested.
    if (next.day == ws.day) {
        return o.halfHours.test(static_cast<std::size_t>(next.slot));
    }
    // An option covers one day, so past the last half hour the stay can only continue in another
    // option: from slot 47 of a day, an enabled option of the next day with the same airline and
    // type must hold slot 0. Callsigns are not compared.
    return std::any_of(stand.options.begin(), stand.options.end(), [&](const StandOption& p) {
        return p.id > 0 && p.day == next.day && gf_sameAirlineAndType(p, o) && p.halfHours.test(0);
    });
}

void lf_searchStand(Stand& stand, const WeekSlot& ws, const WeekSlot& key, bool soft, std::int32_t offset,
                    std::vector<StandCandidate>& finds, const std::vector<StandCandidate>& keptFinds,
                    std::vector<std::int32_t>& passing)
{
    // The list is shared by all stands of a pass to reuse its memory, so the ids of the stand
    // before must go first.
    passing.clear();
    for (const StandOption& o : stand.options) {
        if (lf_passes(stand, o, key, soft)) {
            passing.push_back(o.id);
        }
    }
    if (passing.empty()) {
        return;
    }
    std::int32_t choice = passing.front();
    if (passing.size() > 1) {
        // Preferring the option of a static already standing here avoids a random draw replacing
        // it with another aircraft. Only without such a static is the order shuffled and its first
        // id taken.
        if (const std::optional<std::int32_t> standing = lf_optionOfStandingStatic(stand)) {
            choice = *standing;
        } else {
            gf_shuffleWithThreadRng(passing);
            choice = passing.front();
        }
    }
    // The choice is an id, so the option is looked up again to be changed in place; the test for
    // ids above 0 keeps a disabled option from being taken.
    const auto chosen = std::find_if(stand.options.begin(), stand.options.end(),
                                     [choice](const StandOption& o) { return o.id > 0 && o.id == choice; });
    if (chosen == stand.options.end()) {
        return;
    }
    StandOption& o = *chosen;
    if (gf_optionRepresented(o, stand, finds, keptFinds)) {
        // Disabling the option but leaving the stand unmarked lets a later pass try the stand's
        // other options.
        o.id = 0;
        return;
    }
    // The name is decided by ws, the present half hour, and not by the searched key, which lies
    // offset half hours earlier.
    finds.push_back(StandCandidate{o.airline, o.type, stand.number, offset, o.reg, o.cs, o.coupledCs,
                                   lf_useCs(stand, o, ws)});
    stand.markPlanned();
}

}  // namespace

std::int32_t gf_countPlannedStands()
{
    return static_cast<std::int32_t>(
        std::count_if(g_stands.begin(), g_stands.end(), [](const Stand& s) { return s.planned; }));
}

void gf_searchStands(const WeekSlot& ws, bool soft, std::int32_t offset, std::vector<StandCandidate>& finds,
                     const std::vector<StandCandidate>& keptFinds)
{
    // At slot 20 an offset of 3 searches slot 17, so a larger offset finds aircraft that were
    // there longer ago.
    const WeekSlot key = gf_halfHoursBefore(ws, offset);
    std::vector<std::int32_t> passing;
    passing.reserve(g_passingOptionsRoom);
    // The try encloses the whole loop, so after an exception the remaining stands are not searched
    // in this pass.
    try {
        for (Stand& stand : g_stands) {
            if (stand.reserved || stand.planned) {
                continue;
            }
            lf_searchStand(stand, ws, key, soft, offset, finds, keptFinds, passing);
        }
    } catch (const std::exception& e) {
        gf_logWarning(fmt::format("exception in lf_searchStands, day: {}, offset {}: {}", gf_weekSlotText(ws), offset,
                                  e.what()));
    }
}
