// The intake of a received position into an aircraft's stream: which points
// count, stopped runs, due ticks that increase along the stream, and the take-off
// and touch and go seen in the data.

#include "foundation/geo.h"
#include "traffic/handover/traffic_ticks.h"
#include "traffic/motion/height_gain.h"
#include "traffic/motion/motion_angles.h"
#include "traffic/motion/motion_constants.h"
#include "traffic/motion/motion_observer.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/records/aircraft_removal.h"

#include <cmath>
#include <deque>

namespace {

LatLon lf_at(const TrackPoint& p)
{
    return LatLon{p.lat, p.lon};
}

// The next point is due at least one tick after the last one.
void lf_dueAfter(TrackPoint& point, const TrackPoint& last)
{
    if (point.dueTick <= last.dueTick) {
        point.dueTick = last.dueTick + 1;
    }
}

// A touch and go climbs away: roll-out points flagged airborne (the decoder judges
// the ground by the park airport's elevation only) stay level. The climb shows in
// the received vertical rate or, where the data has none, in the height gained.
bool lf_climbsAway(const std::deque<TrackPoint>& stream, const TrackPoint& point)
{
    const TrackPoint& last = stream.back();
    return last.airborne && point.airborne && point.altitude > last.altitude &&
           (point.verticalRate > g_climbingRateFpm || gf_clearlyAboveAirborneEnd(stream, point.altitude));
}

void lf_append(AiAircraft& aircraft, const TrackPoint& point)
{
    aircraft.stream.push_back(point);
    if (const MotionObserver& observer = gf_motionObserver(); observer.taken) {
        observer.taken(aircraft, point);
    }
}

}  // namespace

void AiAircraft::addPosition(TrackPoint point)
{
    if (stream.size() > g_largestStream) {
        gf_removeAiAircraft(*this);
        return;
    }
    if (stream.empty()) {
        lf_append(*this, point);
        return;
    }
    if (motionState == MotionState::newAircraft) {
        if (checkNewPoint(point)) {
            lf_dueAfter(point, stream.back());
            lf_append(*this, point);
        }
        return;
    }
    // On a stand, pushing back and holding, the state's own test decides.
    bool decided = false;
    switch (motionState) {
        case MotionState::taxiToStand:
        case MotionState::parked:
            // Until the simulator holds it the aircraft stays where it is.
            if (simStatus == SimStatus::notInSim || simStatus == SimStatus::creationRequested ||
                !checkStandPoint(point)) {
                return;
            }
            decided = true;
            break;
        case MotionState::pushBack:
            pushBackSidePoint(point);
            return;
        case MotionState::pushedBack:
            if (!startsFromHold(point)) {
                return;
            }
            decided = true;
            break;
        default:
            break;
    }
    if (!decided) {
        if (approach || landingRoll) {
            if (!addApproachPoint(point)) {
                return;
            }
        } else {
            if (!checkNewPoint(point)) {
                return;
            }
            if (extrapolationCount > 0) {
                const double turn = gf_turnRad(heading, gf_bearingRad(lf_at(stream.back()), lf_at(point)));
                if (!onGround && std::abs(turn) >= g_extrapolationBackTurnDeg * g_degToRad) {
                    return;
                }
                extrapolationCount = 0;
                openWindows();
            }
        }
    }
    pruneStoppedRun(point);
    const TrackPoint& last = stream.back();
    lf_dueAfter(point, last);
    if (!takeoffRoll && onGround && simStatus == SimStatus::inSim) {
        if (landingRoll) {
            if (lf_climbsAway(stream, point)) {
                startTouchAndGo();
            }
        } else if (motionState == MotionState::taxi &&
                   (point.airborne || (point.groundSpeed >= g_takeoffRollKt && last.groundSpeed >= g_takeoffRollKt))) {
            startTakeoffRoll();
        }
        if (takeoffRoll) {
            // The roll starts with the point before: it is the fastest so far.
            takeoffRollFastestKt = last.groundSpeed;
        }
    }
    // A touch and go's roll (the landing roll still set) was judged by its climbing points.
    if (takeoffRoll && !landingRoll && motionState == MotionState::taxi && onGround &&
        simStatus == SimStatus::inSim) {
        followTakeoffRoll(point);
    }
    lf_append(*this, point);
    if (stream.size() == 2 && stream.front().stopped && !point.stopped) {
        // A standing aircraft sets off at once.
        stream.front().dueTick = g_trafficTicks.load() + 1;
        stream.front().groundSpeed = point.groundSpeed;
    }
}

// On the ground, a stop the aircraft soon leaves is noise: it goes when the aircraft moves on.
void AiAircraft::pruneStoppedRun(const TrackPoint& point)
{
    if (point.airborne || !stream.back().stopped) {
        return;
    }
    if (point.stopped) {
        for (const TrackPoint& p : stream) {
            if (!p.stopped) {
                return;
            }
        }
        stream.resize(1);
        return;
    }
    const std::size_t last = stream.size() - 1;
    if (last < 2) {
        return;
    }
    // Back from the last point's predecessor, over at most five points, never the front point.
    std::size_t moving = 0;
    for (std::size_t i = last - 1; i >= 1 && last - i <= g_stopRunLookBack; --i) {
        if (!stream[i].stopped) {
            moving = i;
            break;
        }
    }
    if (moving == 0) {
        return;
    }
    const TrackPoint& m = stream[moving];
    if (stream[last].dueTick - m.dueTick < g_shortStopTicks ||
        gf_distanceNm(lf_at(point), lf_at(m)) < g_shortStopNm) {
        stream.erase(stream.begin() + static_cast<std::ptrdiff_t>(moving) + 1, stream.end());
    }
}
