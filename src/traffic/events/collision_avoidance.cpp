#include "traffic/events/collision_avoidance.h"

#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "liveries/aircraft_dbase.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/records/aircraft_removal.h"
#include "traffic/records/stand_label.h"
#include "traffic/tick/traffic_state.h"

#include <fmt/format.h>

#include <cmath>
#include <mutex>

LatLon g_userPosAtStaticCheck;

namespace {

// In the air: an aircraft this near (nautical miles), this near the user's
// height (feet, less than) with the user this near its line of flight (feet) is removed.
constexpr double airReachNm = 4.0;
constexpr double airHeightFt = 1000.0;
constexpr double airLineFt = 700.0;
// A flying user below this height (feet) removes ground aircraft this near
// (nautical miles) and this near the user's line (feet).
constexpr double landingUserBelowFt = 500.0;
constexpr double groundReachNm = 1.0;
constexpr double groundLineFt = 50.0;
// The creation guard: the first point this near (nautical miles), this near the
// user's height (feet, less than), and the user this near its course line (feet).
constexpr double guardReachNm = 6.0;
constexpr double guardHeightFt = 3000.0;
constexpr double guardLineFt = 4000.0;

LatLon lf_userAt()
{
    return gf_userPosition(g_userSnapshot);
}

// The user's half span; until the simulator has told the user's model, the
// largest of the data base, as for a type it does not know.
double lf_userHalfSpanNm()
{
    const std::lock_guard lock(g_userAircraftMutex);
    return g_userHalfWingspan.value_or(g_maxHalfWingspanNm);
}

bool lf_touches(const LatLon& a, const LatLon& b, double halfSpanA, double halfSpanB)
{
    return gf_distanceNm(a, b) <= g_spanClearanceFactor * (halfSpanA + halfSpanB);
}

}  // namespace

void gf_checkUserCollisionGround()
{
    const LatLon user = lf_userAt();
    const double userHalf = lf_userHalfSpanNm();
    for (AiAircraft& a : g_liveAircraft) {
        if (a.onGround && a.simStatus == SimStatus::inSim && lf_touches(user, LatLon{a.lat, a.lon}, userHalf, a.halfSpan)) {
            gf_removeAiAircraft(a);
            return;
        }
    }
    if (user.lat == g_userPosAtStaticCheck.lat && user.lon == g_userPosAtStaticCheck.lon) {
        return;
    }
    g_userPosAtStaticCheck = user;
    for (SimAircraft& s : g_staticAircraft) {
        if (s.simStatus == SimStatus::inSim && lf_touches(user, LatLon{s.standLat, s.standLon}, userHalf, s.halfSpan)) {
            gf_removeAiAircraft(s);
            return;
        }
    }
}

bool gf_checkUserCollisionAir(AiAircraft& a)
{
    if (a.simStatus != SimStatus::inSim) {
        return false;
    }
    const UserAircraftData& user = g_userSnapshot;
    const LatLon userAt = lf_userAt();
    const LatLon at{a.lat, a.lon};
    const double d = gf_distanceNm(userAt, at);
    const double bearing = gf_bearingRad(userAt, at);
    bool hits = false;
    if (!a.onGround) {
        hits = d <= airReachNm && std::abs(a.altitude - user.altitude) < airHeightFt &&
               gf_lateralOffsetFt(d, a.heading - bearing) <= airLineFt;
    } else {
        hits = user.altitudeAboveGround < landingUserBelowFt && d <= groundReachNm &&
               gf_lateralOffsetFt(d, bearing - user.heading) <= groundLineFt;
    }
    if (hits) {
        gf_removeAiAircraft(a);
    }
    return hits;
}

bool AiAircraft::collidesWithStatic(SimAircraft& s)
{
    if (s.simStatus != SimStatus::inSim || !lf_touches(LatLon{lat, lon}, LatLon{s.standLat, s.standLon}, halfSpan, s.halfSpan)) {
        return false;
    }
    if (g_parLog.value) {
        gf_logLine(fmt::format("{:8}: {:8} removed for collision avoidance with live {}", gf_standLabel(s), s.callsign,
                               callsign));
    }
    gf_removeAiAircraft(s);
    return true;
}

bool AiAircraft::trackNearUser() const
{
    const TrackPoint& p = stream.front();
    const LatLon userAt = lf_userAt();
    const LatLon at{p.lat, p.lon};
    const double d = gf_distanceNm(userAt, at);
    // An aircraft never in the simulator has no course yet: its first point's track stands for it.
    const double line = motionState == MotionState::newAircraft ? p.track * g_degToRad : course;
    return d <= guardReachNm && std::abs(p.altitude - g_userSnapshot.altitude) < guardHeightFt &&
           gf_lateralOffsetFt(d, line - gf_bearingRad(userAt, at)) <= guardLineFt;
}

void gf_collisionAvoidance()
{
    if (g_userOnGround.load()) {
        if (g_parCollisionUserGnd.value) {
            gf_checkUserCollisionGround();
        }
    } else if (g_parCollisionUserAir.value) {
        for (AiAircraft& a : g_liveAircraft) {
            if (gf_checkUserCollisionAir(a)) {
                break;
            }
        }
    }
    if (!g_parCollisionLiveParkedGnd.value || g_staticAircraft.empty()) {
        return;
    }
    for (AiAircraft& a : g_liveAircraft) {
        const bool taxiing = a.motionState == MotionState::taxi || a.motionState == MotionState::taxiToStand;
        if (!a.onGround || !taxiing || a.simStatus != SimStatus::inSim || a.takeoffRoll || a.landingRoll ||
            (a.lat == a.collisionCheckLat && a.lon == a.collisionCheckLon)) {
            continue;
        }
        a.collisionCheckLat = a.lat;
        a.collisionCheckLon = a.lon;
        for (SimAircraft& s : g_staticAircraft) {
            if (a.collidesWithStatic(s)) {
                break;
            }
        }
    }
}
