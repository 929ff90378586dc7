// The two ways off a stand: the push back, tail first along the stand's
// heading, with its swing to the side the data tells and the hold with engines
// running until the data moves away; and the pull out, nose first to a point
// ahead of the stand.

#include "airports/files/stand_list.h"
#include "foundation/geo.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/traffic_clock.h"
#include "simlink/connection/sim_queues.h"
#include "traffic/ground/ground_constants.h"
#include "traffic/handover/traffic_ticks.h"
#include "traffic/motion/motion_angles.h"
#include "traffic/motion/motion_constants.h"
#include "traffic/motion/travel_ticks.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/records/stand_label.h"

#include <fmt/format.h>

#include <cmath>

namespace {

// Lights for leaving a stand: nav, beacon, taxi and logo.
constexpr AiLights lf_leavingLights{1, 1, 0, 1, 0, 1, 0};

LatLon lf_at(const TrackPoint& p)
{
    return LatLon{p.lat, p.lon};
}

// A point of the way off the stand, at the taxi speed.
TrackPoint lf_wayPoint(const LatLon& at, double taxiSpeedKt)
{
    TrackPoint p;
    p.lat = at.lat;
    p.lon = at.lon;
    p.groundSpeed = taxiSpeedKt;
    return p;
}

void lf_logStand(const AiAircraft& a, const char* what)
{
    if (g_parLog.value) {
        gf_logLine(fmt::format("{:8}: {:8} {} {}", gf_standLabel(a), a.callsign, what, gf_clockText()));
    }
}

}  // namespace

void AiAircraft::pushBack()
{
    extrapolationCount = 0;
    const double back = gf_wrapHeading(standHeading + g_pi);
    const Stand* stand = gf_standByNumber(standId);
    if (stand == nullptr) {
        return;
    }
    const std::int32_t now = g_trafficTicks.load();
    const LatLon here{lat, lon};
    const LatLon straightBack = gf_destinationPoint(here, back, g_pushBackRadii * stand->radius * g_feetPerNm);
    TrackPoint straight = lf_wayPoint(straightBack, taxiSpeed);
    stream.front().groundSpeed = taxiSpeed;
    course = heading;
    // Tail first along the stand's line: no turn left from the taxi in may spin the aircraft round.
    turning = false;
    const std::int32_t backTicks = gf_travelTicks(gf_distanceNm(here, straightBack), taxiSpeed);
    straight.dueTick = now + backTicks;
    stream.resize(1);
    stream.push_back(straight);
    insertMidpoint();

    const double sideFt = halfSpan * g_feetPerNm;
    TrackPoint alternative = lf_wayPoint(gf_destinationPoint(straightBack, back + g_pi / 2, sideFt), taxiSpeed);
    TrackPoint side = lf_wayPoint(gf_destinationPoint(straightBack, back - g_pi / 2, sideFt), taxiSpeed);
    const std::int32_t sideDue =
        now + backTicks / 2 + gf_travelTicks(gf_distanceNm(lf_at(stream[1]), lf_at(alternative)), taxiSpeed);
    alternative.dueTick = sideDue;
    side.dueTick = sideDue;
    pushBackAlternative = alternative;
    stream.push_back(side);

    gf_queueLights(objectId, lf_leavingLights);
    setMotionState(MotionState::pushBack);
    pushBackTicks = g_pushBackAdvances;
    lf_logStand(*this, "push back");
}

void AiAircraft::pullOut()
{
    leavingStand = false;
    extrapolationCount = 0;
    const LatLon exit =
        gf_destinationPoint(LatLon{standLat, standLon}, standHeading, g_pullOutHalfSpans * halfSpan * g_feetPerNm);
    stream.front().groundSpeed = taxiSpeed;
    TrackPoint point = lf_wayPoint(exit, taxiSpeed);
    point.dueTick = g_trafficTicks.load() + gf_travelTicks(gf_distanceNm(LatLon{lat, lon}, exit), taxiSpeed);
    stream.resize(1);
    stream.push_back(point);
    setMotionState(MotionState::taxi);
    course = heading;
    turning = false;
    gf_queueLights(objectId, lf_leavingLights);
    gf_queueEngineStart(objectId);
    setThrottle(g_throttleIdle);
    setFlaps(g_taxiFlaps);
    lf_logStand(*this, "pull out");
}

// During the push back's first segment a received point tells the side of the swing; it is never taken.
void AiAircraft::pushBackSidePoint(const TrackPoint& point)
{
    if (pushBackTicks != g_pushBackAdvances) {
        return;
    }
    double direction = 0;
    if (point.headingValid) {
        direction = point.trueHeading;
    } else if (point.track != 0) {
        direction = point.track * g_degToRad;
    } else {
        return;
    }
    pushBackTurnRight = gf_turnRad(heading, direction) > 0;
    pushBackSideKnown = true;
}

// Holding after the push back: a point far enough away starts the taxi (true: take it).
bool AiAircraft::startsFromHold(TrackPoint& point)
{
    const double d = gf_distanceNm(LatLon{lat, lon}, lf_at(point));
    if ((d > g_holdStartHalfSpans * halfSpan && d > pushBackDistance) || d > g_holdGoHalfSpans * halfSpan) {
        point.stopped = false;
        stream.front().dueTick = g_trafficTicks.load() + 1;
        extrapolationCount = 0;
        openWindows();
        pushBackSideKnown = false;
        pushBackTicks = 0;
        setMotionState(MotionState::taxi);
        return true;
    }
    pushBackDistance = d;
    return false;
}

// The way off the stand: towards a last point within 90 degrees of the stand heading nose first, else tail first.
void AiAircraft::wayOffStand()
{
    const TrackPoint& last = stream.back();
    const double bearing = gf_bearingRad(LatLon{standLat, standLon}, lf_at(last));
    const double turnDeg = std::round(gf_turnRad(standHeading, bearing) * g_radToDeg);
    if (std::abs(turnDeg) < g_pullOutTurnDeg) {
        pullOut();
    } else {
        pushBack();
    }
}
