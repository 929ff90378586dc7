// The creation request of a live aircraft: its livery, where it starts (in the
// air, parked on a free stand of the park airport, or taxiing), its initial
// attitude, and its hex id queued for the create request.

#include "airports/conflicts/adjacent_parked_live.h"
#include "airports/conflicts/clear_stand_for_live.h"
#include "airports/conflicts/stand_holder.h"
#include "airports/files/stand_list.h"
#include "airports/learning/option_learning.h"
#include "airports/learning/park_slots.h"
#include "airports/park/park_airport_state.h"
#include "airports/parked/max_park.h"
#include "airports/stands/closest_free_stand.h"
#include "airports/stands/closest_stand_name.h"
#include "foundation/geo.h"
#include "foundation/time/system_ticks.h"
#include "foundation/time/week_slot.h"
#include "traffic/creation/creation_attitude.h"
#include "traffic/creation/livery_choice.h"
#include "traffic/lists/coupled_check.h"
#include "traffic/lists/ghosts.h"
#include "traffic/motion/motion_constants.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/tick/traffic_state.h"

namespace {

// A ground aircraft this near the park airport may start on one of its stands (nautical miles).
constexpr double parkAirportReachNm = 5.0;
// A creeping aircraft (knots) whose data ends this near its first point (nautical miles, 35 m) parks where it ends.
constexpr double creepMaxSpeedKt = 5.0;
constexpr double creepReachNm = 0.018898488120950324;

enum class Placement {
    parked,   // on a stand
    taxiing,  // on the ground without a stand
    waiting,  // its first point was dropped: it waits for the next one
    refused,  // erased
};

LatLon lf_at(const TrackPoint& p)
{
    return LatLon{p.lat, p.lon};
}

// The aircraft takes the stand: it stands there, parked, with a stream of that one point.
void lf_takeStand(AiAircraft& a, Stand& stand)
{
    gf_clearStandForLive(a, stand);
    TrackPoint& first = a.stream.front();
    if (!first.stopped) {
        first.stopped = true;
        first.groundSpeed = 0;
    }
    a.standLat = stand.lat;
    a.standLon = stand.lon;
    a.standHeading = stand.heading;
    a.standId = stand.number;
    a.cargoStand = stand.cargo;
    a.setMotionState(MotionState::parked);
    stand.taken = true;
    a.standHeld = true;
    a.parkedSince = gf_systemTicksNow();
    a.standDistanceLast = 0;
    a.awayCount = 0;
    a.markCargoStand();
    a.stream.resize(1);
    first.lat = stand.lat;
    first.lon = stand.lon;
    first.track = stand.heading * g_radToDeg;
    // Seen on the stand now: learned as a real user of it.
    const WeekSlot now = WeekSlot::fromPacked(g_weekSlotNow.load());
    if (gf_addRealOption(stand.number, a, false, now, false)) {
        gf_storeParkSlot(a.key, now.slot);
    }
    gf_enforceMaxPark(1);
}

// The live aircraft asked in list order: one holding the stand makes place, or
// the newcomer is refused; then a parked aircraft on a neighbour stand whose
// wings would touch it refuses it.
bool lf_standIsClear(AiAircraft& a, const Stand& stand)
{
    bool ok = true;
    for (AiAircraft& holder : g_liveAircraft) {
        if (gf_resolveStandHolder(holder, ok, stand.number, a.callsign)) {
            break;
        }
    }
    for (const std::int32_t neighbour : stand.neighbours) {
        if (!ok) {
            break;
        }
        for (const AiAircraft& other : g_liveAircraft) {
            if (gf_checkAdjacentParkedLive(other, neighbour, a, stand, ok)) {
                break;
            }
        }
    }
    return ok;
}

// A ground aircraft near the park airport starts on a free stand when it stands there.
Placement lf_placeOnGround(AiAircraft& a)
{
    const TrackPoint& first = a.stream.front();
    const TrackPoint& second = a.stream[1];
    if (g_parkAirport.code.empty() || g_stands.empty() ||
        gf_distanceNm(lf_at(first), LatLon{g_parkAirport.lat, g_parkAirport.lon}) > parkAirportReachNm) {
        return Placement::taxiing;
    }
    LatLon parkAt;
    if (first.stopped) {
        parkAt = lf_at(first);
    } else if (second.groundSpeed <= creepMaxSpeedKt && gf_distanceNm(lf_at(a.stream.back()), lf_at(first)) <= creepReachNm) {
        parkAt = lf_at(a.stream.back());
    } else {
        return Placement::taxiing;
    }
    const auto stand = gf_closestFreeStand(parkAt, a, g_parkedStandReachNm, first.stopped);
    if (stand == g_stands.end()) {
        if (second.stopped) {
            a.stream.pop_front();
            return Placement::waiting;
        }
        return Placement::taxiing;
    }
    const bool reserved = !g_reservedStand.empty() && g_reservedStand == stand->id;
    const std::string userStand = gf_userStandName();
    if (reserved || (!userStand.empty() && userStand == stand->id)) {
        return Placement::refused;
    }
    if (!lf_standIsClear(a, *stand)) {
        return Placement::refused;
    }
    lf_takeStand(a, *stand);
    return Placement::parked;
}

// First seen on the ground at take-off-roll speed and slowing down: an arrival in its roll-out.
bool lf_inLandingRoll(const std::deque<TrackPoint>& stream)
{
    return stream[0].groundSpeed >= g_takeoffRollKt && stream[1].groundSpeed < stream[0].groundSpeed;
}

void lf_setInitialAttitude(AiAircraft& a)
{
    const TrackPoint& first = a.stream.front();
    const TrackPoint* second = a.stream.size() > 1 ? &a.stream[1] : nullptr;
    a.pitch = gf_creationPitch(first);
    a.bank = first.bankValid ? first.bank : 0.0;
    a.lat = first.lat;
    a.lon = first.lon;
    a.altitude = first.altitude;
    a.verticalSpeed = first.verticalRate / 60.0;
    a.trueAirspeed = first.ias;
    double heading = 0;
    if (a.hasSavedHeading) {
        heading = a.savedHeading;
    } else if (a.motionState == MotionState::parked) {
        heading = a.standHeading;
    } else if (second == nullptr || second->stopped) {
        heading = first.track * g_degToRad;
    } else {
        heading = gf_bearingRad(lf_at(first), lf_at(*second));
    }
    a.heading = gf_creationHeading(heading);
    // The motion sets the step when the first leg starts; until then the heading holds.
    a.headingStep = 0;
}

}  // namespace

void AiAircraft::requestCreation()
{
    // creationDue asks only with two points or more.
    TrackPoint& first = stream.front();
    if (stream[1].stopped) {
        first.stopped = true;
        first.groundSpeed = 0;
        stream[1].groundSpeed = 0;
        if (stream.size() > 2 && stream[2].stopped) {
            stream[2].groundSpeed = 0;
        }
    } else {
        first.stopped = false;
    }
    bool rollingOut = false;
    if (motionState == MotionState::newAircraft) {
        if (!chooseLivery()) {
            g_noMatchKeys.insert(noMatchKey());
            erase = true;
            return;
        }
        if (first.airborne) {
            setMotionState(MotionState::airborne);
        } else {
            switch (lf_placeOnGround(*this)) {
            case Placement::parked: break;
            case Placement::taxiing:
                setMotionState(MotionState::taxi);
                rollingOut = lf_inLandingRoll(stream);
                break;
            case Placement::waiting: return;
            case Placement::refused: erase = true; return;
            }
        }
    }
    if (erase) {
        return;
    }
    g_coupledCheckIds.push_back(key);
    lf_setInitialAttitude(*this);
    if (rollingOut) {
        // It rolls out as after a touchdown, down the runway it is on.
        landingRoll = true;
        touchdownHeading = heading;
    }
    simStatus = SimStatus::creationRequested;
    heldForUser = false;
    g_pendingLiveIds.push_back(key);
    if (!callsign.ends_with(g_ghostMark)) {
        gf_removeGhostOf(callsign);
    }
}
