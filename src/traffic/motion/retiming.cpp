// The timing of the next point: its due tick from the distance and the speed,
// held within the aircraft's time windows, and the windows themselves.

#include "airports/files/stand.h"
#include "foundation/geo.h"
#include "traffic/handover/traffic_ticks.h"
#include "traffic/motion/motion_constants.h"
#include "traffic/motion/travel_ticks.h"
#include "traffic/records/ai_aircraft.h"

#include <algorithm>

namespace {

// Ticks to cover the straight line between two points at a speed, rounded, a day at most.
std::int32_t lf_travelTicks(const TrackPoint& from, const TrackPoint& to, double speedKt)
{
    return gf_travelTicks(gf_distanceNm({from.lat, from.lon}, {to.lat, to.lon}), speedKt);
}

}  // namespace

// The new due tick of a point that was due at wasDue: within the windows unless the
// stream is extrapolated, never before now.
std::int32_t AiAircraft::heldInWindows(std::int32_t due, std::int32_t wasDue, std::int32_t now) const
{
    if (extrapolationCount <= 0) {
        if (due > wasDue + windowAfter) {
            due = wasDue + windowAfter;
        }
        if (due < wasDue - windowBefore) {
            due = wasDue - windowBefore;
        }
    }
    return std::max(due, now);
}

std::int32_t AiAircraft::ticksToNext() const
{
    return std::max(g_shortestSegmentTicks, stream[1].dueTick - g_trafficTicks.load());
}

double AiAircraft::segmentSpeed() const
{
    const TrackPoint& front = stream[0];
    const TrackPoint& next = stream[1];
    if (front.groundSpeed == 0 && next.groundSpeed == 0) {
        const double nm = gf_distanceNm({front.lat, front.lon}, {next.lat, next.lon});
        const double ticks = std::max(g_shortestSegmentTicks, next.dueTick - front.dueTick);
        return std::max(g_slowestSegmentKt, nm * g_ticksPerHour / ticks);
    }
    return (front.groundSpeed + next.groundSpeed) / 2;
}

void AiAircraft::retimeNext(std::int32_t travelTicks)
{
    TrackPoint& next = stream[1];
    const std::int32_t now = g_trafficTicks.load();
    const std::int32_t wasDue = next.dueTick;
    next.dueTick = heldInWindows(now + std::max(g_shortestSegmentTicks, travelTicks), wasDue, now);
}

// A stop keeps its length: it ends as long after the front point as it was received.
void AiAircraft::retimeStop()
{
    const TrackPoint& front = stream[0];
    TrackPoint& next = stream[1];
    const std::int32_t now = g_trafficTicks.load();
    const std::int32_t wasDue = next.dueTick;
    const std::int32_t due =
        std::max(now + g_shortestSegmentTicks, front.dueTick + std::max(g_shortestSegmentTicks, wasDue - front.dueTick));
    next.dueTick = heldInWindows(due, wasDue, now);
}

void AiAircraft::timeAirSegment()
{
    const TrackPoint& next = stream[1];
    if (next.stopped) {
        // Only a rotorcraft hovers: its stop keeps its length as on the ground.
        if (isRotorcraft()) {
            retimeStop();
        }
        return;
    }
    double speed = segmentSpeed();
    if (approach && !next.airborne) {
        const double frontSpeed = stream[0].groundSpeed;
        speed = frontSpeed > 0 ? frontSpeed : g_approachDefaultKt;
    }
    retimeNext(lf_travelTicks(stream[0], next, speed));
}

void AiAircraft::timeGroundSegment()
{
    if (stream[1].stopped) {
        retimeStop();
        return;
    }
    turnRate = baseTurnRate;
    // A curve is timed by the path it runs, longer than the straight line to its end.
    const double nm = curve.running() ? curve.lengthM() * g_nmPerMetre
                                      : gf_distanceNm({stream[0].lat, stream[0].lon}, {stream[1].lat, stream[1].lon});
    const std::int32_t travel = std::max(g_shortestSegmentTicks, gf_travelTicks(nm, segmentSpeed()));
    adaptTurnRate(travel, nm);
    retimeNext(travel);
}

namespace {

void lf_shrink(std::int32_t& window)
{
    if (window > g_windowFloorTicks) {
        window = std::max(g_windowFloorTicks, window - g_windowShrinkTicks);
    }
}

}  // namespace

void AiAircraft::shrinkWindows()
{
    lf_shrink(windowBefore);
    lf_shrink(windowAfter);
}

void AiAircraft::openWindows()
{
    windowBefore = g_openWindowBeforeTicks;
    windowAfter = takeoffRoll ? g_takeoffWindowAfterTicks : g_openWindowAfterTicks;
}
