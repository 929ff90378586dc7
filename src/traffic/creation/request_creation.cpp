// The creation request of a live aircraft: its livery, where it starts (in the
// air, parked on a free stand of the park airport, or taxiing), its initial
// attitude, and its hex id queued for the create request.

#include "airports/files/stand_list.h"
#include "airports/learning/option_learning.h"
#include "airports/learning/park_slots.h"
#include "airports/park/park_airport_state.h"
#include "foundation/geo.h"
#include "foundation/time/clock.h"
#include "foundation/time/week_slot.h"
#include "traffic/creation/creation_attitude.h"
#include "traffic/creation/creation_stands.h"
#include "traffic/creation/livery_choice.h"
#include "traffic/lists/coupled_check.h"
#include "traffic/lists/ghosts.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/tick/traffic_state.h"

namespace {

// A ground aircraft this near the park airport may start on one of its stands (nautical miles).
constexpr double parkAirportReachNm = 5.0;
// The stand is looked for this near the point to park at (nautical miles, 55 m).
constexpr double standSearchNm = 0.029697624190064796;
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
    // Hook (airports and parking): gf_clearStandForLive(a, stand) makes room on the
    // stand and removes statics or parked live aircraft on overlapping neighbours.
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
    a.parkedSince = gf_nowHundredNs();
    a.standDistanceLast = 0;
    a.awayCount = 0;
    // Hook (live traffic): AiAircraft::markCargoStand (a cargo aircraft marks its stand cargo).
    a.stream.resize(1);
    first.lat = stand.lat;
    first.lon = stand.lon;
    first.track = stand.heading * g_radToDeg;
    // Seen on the stand now: learned as a real user of it.
    const WeekSlot now = WeekSlot::fromPacked(g_weekSlotNow.load());
    if (gf_addRealOption(stand.number, a, false, now, false)) {
        gf_storeParkSlot(a.key, now.slot);
    }
    // Hook (airports and parking): gf_enforceMaxPark(1).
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
    Stand* stand = gf_freeStandFor(parkAt, a, standSearchNm, first.stopped);
    if (stand == nullptr) {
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
    // Hook (airports and parking): the live aircraft are asked in list order
    // whether one holding the stand makes place (gf_resolveStandHolder), then for
    // every neighbour stand whether a parked aircraft there overlaps by wing span
    // (gf_checkAdjacentParkedLive); a refusal returns Placement::refused.
    lf_takeStand(a, *stand);
    return Placement::parked;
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
            case Placement::taxiing: setMotionState(MotionState::taxi); break;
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
    simStatus = SimStatus::creationRequested;
    heldForUser = false;
    g_pendingLiveIds.push_back(key);
    if (!callsign.ends_with(g_ghostMark)) {
        gf_removeGhostOf(callsign);
    }
}
