// The ground planner: at every advance on the ground it shapes the next
// segment. A push back runs its two advances and then holds; a parked aircraft
// that leaves gets its way off the stand; a taxiing one has its sharp corners
// bent into curves or split by midpoints, turns in place towards a new course,
// and asks for a stand when its data ends standing. Then the next point is
// re-timed, the turn rate fitted to the time the segment gives.

#include "foundation/geo.h"
#include "window_state/window_requests.h"
#include "simlink/connection/sim_queues.h"
#include "traffic/ground/ground_constants.h"
#include "traffic/motion/motion_angles.h"
#include "traffic/motion/motion_constants.h"
#include "traffic/records/ai_aircraft.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

namespace {

LatLon lf_at(const TrackPoint& p)
{
    return LatLon{p.lat, p.lon};
}

bool lf_samePosition(const TrackPoint& a, const TrackPoint& b)
{
    return a.lat == b.lat && a.lon == b.lon;
}

}  // namespace

void AiAircraft::planGroundSegment()
{
    switch (motionState) {
        case MotionState::pushBack:
            --pushBackTicks;
            if (pushBackTicks == 1 && stream.size() > 2) {
                // The second advance: straight on back, or the tail swing to the side told.
                if (!pushBackSideKnown) {
                    stream.pop_back();
                } else {
                    if (pushBackTurnRight) {
                        stream.back() = pushBackAlternative;
                    }
                    startCurve();
                    curve.curveAngle = g_pushBackSwingDeg;
                }
            } else if (pushBackTicks <= 0) {
                // Pushed back: engines on, and hold until the data moves away.
                course = heading;
                gf_queueEngineStart(objectId);
                setThrottle(g_throttleIdle);
                setFlaps(g_taxiFlaps);
                setMotionState(MotionState::pushedBack);
                pushBackTicks = 1;
                pushBackDistance = g_holdFirstDistanceNm;
                extrapolationCount = 0;
                leavingStand = false;
            }
            break;
        case MotionState::pushedBack:
            break;
        case MotionState::parked:
            openWindows();
            if (leavingStand) {
                wayOffStand();
            }
            break;
        default:
            if (!stream[1].stopped) {
                if (stream.size() < 3) {
                    if (extrapolationCount < 1) {
                        insertSpeedMidpoint();
                    }
                } else {
                    const double turnDeg = std::abs(turnAtNext()) * g_radToDeg;
                    const TrackPoint& front = stream[0];
                    const TrackPoint& next = stream[1];
                    const TrackPoint& after = stream[2];
                    if (!after.stopped && turnDeg > g_cornerTurnDeg) {
                        if (turnDeg > g_midpointTurnDeg && gf_distanceNm(lf_at(front), lf_at(next)) > g_midpointLegNm &&
                            front.groundSpeed <= g_midpointFastestKt &&
                            next.dueTick - front.dueTick > g_midpointLegTicks) {
                            insertMidpoint();
                        } else if (turnDeg <= g_sharpestCurveDeg && !lf_samePosition(front, after)) {
                            startCurve();
                            curve.curveAngle = turnDeg;
                        } else {
                            insertSpeedMidpoint();
                        }
                    } else {
                        insertSpeedMidpoint();
                    }
                }
                // The turn check runs for every moving segment: a stale mark would
                // leave the aircraft crabbing towards its old course.
                if (!curve.running()) {
                    headingError = std::abs(gf_turnRad(heading, course)) * g_radToDeg;
                    turning = headingError > g_turnInPlaceDeg;
                } else {
                    turning = false;
                }
            }
            searchStand();
            break;
    }
    timeGroundSegment();
}

// The end of a taxi: data that ends standing near a stand of the park airport claims it.
void AiAircraft::searchStand()
{
    if (!stream.back().stopped || motionState != MotionState::taxi || !g_apfLoaded.load()) {
        return;
    }
    const bool fromStand = previousMotionState == MotionState::pushBack ||
                           previousMotionState == MotionState::pushedBack ||
                           previousMotionState == MotionState::parked;
    if (!towed && fromStand) {
        return;
    }
    bool assigned = false;
    if (extrapolationCount >= 1) {
        assigned = parkAtNearestStand(landedHere);
    } else if (stream[1].groundSpeed <= g_standSearchCreepKt &&
               gf_distanceNm(LatLon{lat, lon}, lf_at(stream.back())) <= g_standSearchReachNm) {
        assigned = parkAtNearestStand(false);
    }
    if (assigned) {
        // The segment now runs to the stand: a curve towards the old next point is void.
        curve.clear();
        turning = false;
    }
}

void AiAircraft::startCurve()
{
    const TrackPoint& next = stream[1];
    TrackPoint& after = stream[2];
    if (after.groundSpeed == 0) {
        after.groundSpeed = (stream[0].groundSpeed + next.groundSpeed) / 2;
    }
    curve.set(lat, lon, next.lat, next.lon, after.lat, after.lon);
    // The next point only shapes the curve, which runs from here to the point after it.
    stream.erase(stream.begin() + 1);
}

void AiAircraft::insertMidpoint()
{
    const TrackPoint& front = stream[0];
    const TrackPoint& next = stream[1];
    TrackPoint mid = front;
    mid.lat = (front.lat + next.lat) / 2;
    mid.lon = front.lon + gf_lonDeltaDeg(front.lon, next.lon) / 2;
    mid.lon = gf_wrapLongitude(mid.lon);
    mid.altitude = (front.altitude + next.altitude) / 2;
    mid.groundSpeed = (front.groundSpeed + next.groundSpeed) / 2;
    mid.airborne = mid.altitude > 0;
    if (!mid.airborne) {
        mid.altitude = 0;
    }
    mid.dueTick = static_cast<std::int32_t>((static_cast<std::int64_t>(front.dueTick) + next.dueTick) / 2);
    mid.stopped = false;
    stream.insert(stream.begin() + 1, mid);
}

void AiAircraft::insertSpeedMidpoint()
{
    const TrackPoint& front = stream[0];
    const TrackPoint& next = stream[1];
    if ((front.groundSpeed > 0 || next.groundSpeed > 0) &&
        std::abs(front.groundSpeed - next.groundSpeed) > g_speedMidpointKt &&
        gf_distanceNm(lf_at(front), lf_at(next)) >= g_speedMidpointLegNm) {
        insertMidpoint();
    }
}

void AiAircraft::adaptTurnRate(std::int32_t travelTicks, double distanceNm)
{
    if (!curve.running() && !turning) {
        return;
    }
    const double turnDeg = turning ? headingError : curve.curveAngle;
    // The turn's degrees over the rate in radians per tick: the scale the time fit was tuned on.
    const double turnTicks = std::max(1.0, std::round(turnDeg / turnRate / 100));
    if (turnDeg != 0 && distanceNm > 0) {
        const double spare = travelTicks / turnTicks;
        if (turnDeg > g_midpointTurnDeg) {
            turnRate *= std::min(spare, std::min(turnDeg, g_turnRateSharpCapDeg) * g_turnRateTurnsPerDeg);
            if (turnDeg >= g_turnRateSharpCapDeg) {
                windowBefore = std::max(windowBefore, g_sharpTurnWindowTicks);
                windowAfter = std::max(windowAfter, g_sharpTurnWindowTicks);
            }
        } else {
            double slower = spare;
            if (spare >= g_gentleTurnSpareShare) {
                slower = std::min({spare, spare * g_gentleTurnDeg / turnDeg, spare * g_gentleTurnLegNm / distanceNm});
            }
            if (slower != 0) {
                turnRate /= slower;
            }
        }
    }
    turnRate = std::min(turnRate, g_turnRateLimitShare * baseTurnRate);
}
