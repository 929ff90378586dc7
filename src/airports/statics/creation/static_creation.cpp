/*
 * Turns the last plan entry into a static record and a creation request. The entry passes the
 * checks for live aircraft, stand and name, gets a serial as its key, and becomes a SimAircraft in
 * g_staticAircraft, which is taken out again if no livery fits. Only then is it marked as
 * requested and its request queued in g_pendingStaticCreates. Each failed check ends the call with
 * the entry used up, so the next call goes on with the next entry.
 */
#include "airports/statics/creation/static_creation.h"

#include "airports/files/stand_list.h"
#include "airports/statics/creation/static_livery.h"
#include "airports/statics/creation/static_serial.h"
#include "foundation/geo.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "liveries/aircraft_types.h"
#include "simlink/connection/sim_queues.h"
#include "traffic/records/stand_label.h"
#include "traffic/tick/traffic_state.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// Taxiing aircraft count too, because they will need the stand before long.
bool lf_taxiingToOrParked(const AiAircraft& a)
{
    return a.motionState == MotionState::taxiToStand || a.motionState == MotionState::parked;
}

// A live aircraft on the entry's stand or a neighbour keeps the static off (logged with LOG).
bool lf_liveOnOrBeside(const StaticPlanEntry& e)
{
    const Stand* stand = gf_standByNumber(e.standNumber);
    // With an unknown stand there are no neighbours to compare, and only an aircraft on the very
    // same stand number counts.
    const auto beside = [stand](std::int32_t number) {
        return stand != nullptr &&
               std::find(stand->neighbours.begin(), stand->neighbours.end(), number) != stand->neighbours.end();
    };
    const auto live = std::find_if(g_liveAircraft.begin(), g_liveAircraft.end(), [&](const AiAircraft& a) {
        return lf_taxiingToOrParked(a) && (a.standId == e.standNumber || beside(a.standId));
    });
    if (live == g_liveAircraft.end()) {
        return false;
    }
    if (g_parLog.value) {
        const std::string standName = gf_standLabelOf(e.standNumber);
        if (live->standId == e.standNumber) {
            gf_logLine(fmt::format("{:8}: no static parking for {}, live aircraft {} standing here", standName, e.cs,
                                   live->callsign));
        } else {
            gf_logLine(fmt::format("{:8}: no static parking for {}, live aircraft {} is adjacent at {}, possibly colliding",
                                   standName, e.cs, live->callsign, gf_standLabel(*live)));
        }
    }
    return true;
}

// Another static of this name would be the same aircraft twice, and the
// simulator link tells new objects apart by their names.
bool lf_nameInUse(const std::string& name, std::int32_t standNumber)
{
    // A static being removed does not block its name, so its replacement can be made while the old
    // one is still listed.
    const auto s = std::find_if(g_staticAircraft.begin(), g_staticAircraft.end(), [&name](const SimAircraft& a) {
        return a.callsign == name && (a.simStatus == SimStatus::creationRequested || a.simStatus == SimStatus::inSim);
    });
    if (s == g_staticAircraft.end()) {
        return false;
    }
    if (g_parLog.value) {
        gf_logLine(fmt::format("{:8}: no static parking for {}, static {} stands at {}", gf_standLabelOf(standNumber),
                               name, s->callsign, gf_standLabel(*s)));
    }
    return true;
}

AiCreateRequest lf_createRequestOf(const SimAircraft& s)
{
    AiCreateRequest request;
    request.initPosition.latitude = s.standLat;
    request.initPosition.longitude = s.standLon;
    request.initPosition.altitude = 0;
    request.initPosition.pitch = 0;
    request.initPosition.bank = 0;
    // The stand's heading is kept in radians, while the request takes degrees.
    request.initPosition.heading = s.standHeading * g_radToDeg;
    request.initPosition.onGround = 1;
    request.initPosition.airspeed = 0;
    // The static's name goes out as the tail number and the key travels with the request, so both
    // must be final before this is built.
    request.tailNumber = s.callsign;
    request.title = std::string(s.liveryTitle);
    request.key = s.key;
    return request;
}

}  // namespace

std::string gf_staticName(const StaticPlanEntry& entry)
{
    std::string name = entry.useCs ? entry.cs : entry.coupledCs;
    while (!name.empty() && name.back() == '_') {
        name.pop_back();
    }
    if (!name.ends_with('*')) {
        name += '*';
    }
    return name;
}

WeekSlot gf_halfHoursBackOnWeek(const WeekSlot& now, std::int32_t n)
{
    // The week is counted as one row of half hours from day 1, slot 0. For day 1, slot 2 and n = 3
    // this gives -1, which becomes 335 of 336 below: day 7, slot 47. The remainder is above minus
    // one week, so adding a week once is enough, however large n is.
    std::int32_t index = ((now.day - 1) * g_halfHoursPerDay + now.slot - n) % g_halfHoursPerWeek;
    if (index < 0) {
        index += g_halfHoursPerWeek;
    }
    return WeekSlot{index / g_halfHoursPerDay + 1, index % g_halfHoursPerDay};
}

void gf_createNextStatic()
{
    if (g_stands.empty()) {
        return;
    }
    // The plan must not be empty here; the caller sees to that. The entry is taken out before any
    // check, so one that cannot be placed does not hold up those behind it.
    const StaticPlanEntry e = std::move(g_staticPlan.back());
    g_staticPlan.pop_back();
    if (lf_liveOnOrBeside(e)) {
        return;
    }
    const Stand* stand = gf_standByNumber(e.standNumber);
    if (stand == nullptr) {
        gf_logWarning(fmt::format("stand with id {} not found", gf_standLabelOf(e.standNumber)));
        return;
    }
    // A named entry is checked before a serial is drawn, so a duplicate uses up no key. An entry
    // without a callsign needs the serial for its name and is checked further down.
    if (!e.cs.empty() && lf_nameInUse(gf_staticName(e), e.standNumber)) {
        return;
    }
    const std::int32_t serial = gf_nextStaticKey();
    if (serial == 0) {
        gf_logWarning(fmt::format("no static key free for {} at {}", e.cs, stand->id));
        return;
    }
    // Without a callsign the serial names it (the serial stays used when the name is taken).
    const std::string name = e.cs.empty() ? fmt::format("{}{}*", e.airline, serial) : gf_staticName(e);
    if (e.cs.empty() && lf_nameInUse(name, e.standNumber)) {
        return;
    }
    TrafficIdentity identity;
    identity.airline = e.airline;
    identity.type = e.type;
    identity.callsign = name;
    identity.learnCs = e.cs;
    identity.coupledCs = e.coupledCs;
    identity.registration = e.reg;
    AircraftRecord rec = gf_aircraftFromTraffic(identity);
    rec.category = gf_typeCategory(rec.type);
    rec.registration = e.reg;
    rec.key = serial;
    // The record joins the list before the livery is matched, because the matching writes to the
    // SimAircraft itself; the pop_back below undoes this when nothing fits.
    g_staticAircraft.emplace_back(std::move(rec), stand->number, StandPlace{stand->lat, stand->lon, stand->heading},
                                  stand->cargo);
    if (!gf_matchStaticLivery(g_staticAircraft.back(), *stand)) {
        g_staticAircraft.pop_back();
        return;
    }
    // Taken after the record was appended: growing the list may move its elements and would leave
    // an earlier reference dangling.
    SimAircraft& s = g_staticAircraft.back();
    s.parkedTraffic = e.parkedTraffic;
    // The entry's offset becomes a fixed time here, since offsets count from a now that moves on.
    // Later adjustments compare new entries with this slot to see which was parked later.
    s.parkedSlot = gf_halfHoursBackOnWeek(WeekSlot::fromPacked(g_weekSlotNow.load()), e.offset);
    s.ptHexid = e.hexid;
    // From here on lf_nameInUse finds this static, so a second entry of the same name is turned
    // away before the simulator has made the first.
    s.simStatus = SimStatus::creationRequested;
    g_pendingStaticCreates.push_back(lf_createRequestOf(s));
}
