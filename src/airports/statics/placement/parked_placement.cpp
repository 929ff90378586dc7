/*
 * Turns parked-traffic records into plan entries, at most one for a stand in this pass.
 * gf_placeAllParkedTraffic takes the limit once and hands the records over in list order;
 * gf_placeParkedTraffic drops those that fly live, are planned already or have no usable stand,
 * and settles with a parked-traffic static on the stand through gf_resolveParkedTrafficStatic.
 * Whichever side wins, the stand is marked planned, so the outcome for a record depends on the
 * records before it. The seen live ids, the stand marks and the plan have to be reset before the
 * pass.
 */
#include "airports/statics/placement/parked_placement.h"

#include "airports/conflicts/span_overlap.h"
#include "airports/files/stand_list.h"
#include "airports/parked/parked_aircraft.h"
#include "airports/stands/closest_free_stand.h"
#include "airports/statics/plan/seen_live_ids.h"
#include "airports/statics/plan/static_plan.h"
#include "airports/statics/plan/static_removals.h"
#include "airports/statics/plan/wanted_static_count.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/text/text_format.h"
#include "foundation/time/week_slot.h"
#include "liveries/aircraft_types.h"
#include "liveries/regcode_lookup.h"
#include "traffic/realtraffic/rt_client.h"
#include "traffic/tick/traffic_state.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

WeekSlot lf_now()
{
    return WeekSlot::fromPacked(g_weekSlotNow.load());
}

bool lf_flyingLive(const RtParkedRecord& r)
{
    // The set holds signed 32-bit ids, so the record's id is cast the same way before the look-up.
    if (g_seenLiveHexids.contains(static_cast<std::int32_t>(r.hexid)) || gf_seenLiveCallsign(r.callsign)) {
        return true;
    }
    // The seen sets hold callsigns and hex ids only; the current live aircraft are compared as
    // well, which also finds a match by registration.
    return std::any_of(g_liveAircraft.begin(), g_liveAircraft.end(),
                       [&r](const AiAircraft& a) { return gf_liveMatchesParked(r, a); });
}

bool lf_cargoOf(const std::string& registration)
{
    // Without a registration there is nothing to look up; such an aircraft, like one the look-up
    // does not find, counts as not cargo.
    if (registration.empty()) {
        return false;
    }
    const std::optional<RegcodeRecord> found = gf_regcodeRecordOf(registration);
    return found && found->cargo;
}

// The first plan entry on a neighbour stand touches wings with the record's aircraft.
bool lf_touchesNeighbourEntry(const Stand& stand, const std::string& type)
{
    for (const std::int32_t neighbour : stand.neighbours) {
        const auto e = std::find_if(g_staticPlan.begin(), g_staticPlan.end(),
                                    [neighbour](const StaticPlanEntry& p) { return p.standNumber == neighbour; });
        // A neighbour without a plan entry cannot touch. Statics already standing in the simulator
        // are not looked at here, only planned ones.
        if (e != g_staticPlan.end() && gf_spansOverlap(e->type, neighbour, type, stand)) {
            return true;
        }
    }
    return false;
}

void lf_logNoStand(const RtParkedRecord& r)
{
    gf_logIndented(fmt::format("[{:10}: {:8x} {:8} {:12} ===> could not find a stand for PT's {}]", r.stand, r.hexid,
                               r.callsign, r.registration, gf_latLonText(r.lat, r.lon)));
}

}  // namespace

bool gf_liveMatchesParked(const RtParkedRecord& record, const AiAircraft& live)
{
    return live.key == static_cast<std::int32_t>(record.hexid) || live.callsign == record.callsign ||
           live.callsign == record.callsign + "_" ||
           (!record.registration.empty() && record.registration == live.registration);
}

bool gf_resolveParkedTrafficStatic(Stand& stand, const RtParkedRecord& record, SimAircraft& s, bool& placeRecord)
{
    // A static named after this very record is no rival: the result is false, placeRecord stays as
    // it was, and the caller goes on to plan the record.
    if (!s.parkedTraffic || !gf_staticHoldsStand(s) || s.standId != stand.number ||
        s.callsign == record.callsign + "*") {
        return false;
    }
    const WeekSlot now = lf_now();
    // The record's slot is an age in half hours, so it is counted back from now to be comparable
    // with the static's parkedSlot. With now at slot 20 and an age of 4 the record parked at slot
    // 16: it replaces a static of slot 14 or 16 and yields to one of slot 18.
    const WeekSlot parked = gf_halfHoursBefore(now, static_cast<std::int32_t>(record.slot));
    if (gf_isLaterWeekSlot(parked, s.parkedSlot) || parked == s.parkedSlot) {
        s.simStatus = SimStatus::beingRemoved;
        // The static is only marked and listed here; gf_calculateStaticParking carries the
        // removals out once the planning is done.
        g_staticRemovals.push_back(StaticRemoval{s.callsign, s.standId, s.key});
        placeRecord = true;
        return true;
    }
    placeRecord = false;
    // A static is named after its callsign followed by "*", while the plan holds bare callsigns,
    // so the last character is dropped: "ABC12*" becomes "ABC12". The empty case is kept apart
    // because size() - 1 would wrap around.
    const std::string cs = s.callsign.empty() ? std::string() : s.callsign.substr(0, s.callsign.size() - 1);
    if (!gf_planHoldsAircraft(cs, "", s.registration)) {
        // The offset is the static's age, the half hours from its parkedSlot to now, so it sorts
        // on the same scale as the age of a record.
        g_staticPlan.push_back(StaticPlanEntry{s.ptHexid, gf_weekSlotDistance(s.parkedSlot, now), s.airline, s.type,
                                               stand.number, cs, "", s.registration, true, true});
    }
    // It stands there: nothing else is planned on the stand.
    stand.markPlanned();
    return true;
}

void gf_placeParkedTraffic(std::int64_t limit, RtParkedRecord& record)
{
    const bool parkTrafficOnly = g_parRtParktrafficOnly.value;
    if (!parkTrafficOnly && static_cast<std::int64_t>(g_staticPlan.size()) >= limit) {
        return;
    }
    if (record.callsign.empty() || lf_flyingLive(record) ||
        gf_planHoldsAircraft(record.callsign, "", record.registration)) {
        return;
    }
    const bool cargo = lf_cargoOf(record.registration);
    AircraftRecord rec = gf_aircraftFromTraffic(record);
    // The callsign is tried only when the record gave no airline, and the private airline is used
    // only when that fails too.
    if (rec.airline.empty() && !rec.airlineFromCallsign()) {
        rec.airline = g_privateAirline;
    }
    // Written back before the stand search, so the record keeps the airline even when no stand is
    // found for it.
    record.airline = rec.airline;
    rec.cargo = cargo;
    rec.category = gf_typeCategory(rec.type);
    rec.halfSpan = gf_halfWingspanNm(rec.type);
    const auto it = gf_closestFreeStand(LatLon{record.lat, record.lon}, rec, g_parkedTrafficStandReachNm, false);
    if (it == g_stands.end()) {
        lf_logNoStand(record);
        return;
    }
    Stand& stand = *it;
    // The record is dropped when its closest stand is taken; no second-closest stand is tried.
    if (stand.reserved || stand.planned) {
        return;
    }
    if (stand.nearPlanned && lf_touchesNeighbourEntry(stand, rec.type)) {
        return;
    }
    // The first static that settles the stand ends the loop. If it keeps the stand the record is
    // dropped; if it gives way, or no static has a claim, the record is planned below.
    for (SimAircraft& s : g_staticAircraft) {
        bool placeRecord = true;
        if (gf_resolveParkedTrafficStatic(stand, record, s, placeRecord)) {
            if (!placeRecord) {
                return;
            }
            break;
        }
    }
    g_staticPlan.push_back(StaticPlanEntry{static_cast<std::int32_t>(record.hexid), static_cast<std::int32_t>(record.slot),
                                           rec.airline, rec.type, stand.number, rec.callsign, "", rec.registration,
                                           true, true});
    stand.markPlanned();
}

void gf_placeAllParkedTraffic()
{
    const std::int64_t limit = gf_wantedStaticCount();
    if (limit <= 0 && !g_parRtParktrafficOnly.value) {
        return;
    }
    // Earlier records take their stands and places under the limit first, so the order of this
    // list decides who wins a contested stand.
    for (RtParkedRecord& record : g_rtTrafficClient.parked) {
        gf_placeParkedTraffic(limit, record);
    }
}
