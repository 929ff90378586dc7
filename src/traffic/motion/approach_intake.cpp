// Intake on approach and in the landing roll: a point behind the aircraft is
// dropped or replaces the points it contradicts, so the aircraft never turns back
// on its final or its runway.

#include "foundation/geo.h"
#include "traffic/handover/traffic_ticks.h"
#include "traffic/motion/motion_angles.h"
#include "traffic/motion/motion_constants.h"
#include "traffic/records/ai_aircraft.h"

#include <cmath>

namespace {

bool lf_samePosition(const TrackPoint& a, const TrackPoint& b)
{
    return a.lat == b.lat && a.lon == b.lon;
}

// The size of the turn from the heading to the bearing from one point to another, degrees.
double lf_turnDeg(double heading, const TrackPoint& from, const TrackPoint& to)
{
    return std::abs(gf_turnRad(heading, gf_bearingRad({from.lat, from.lon}, {to.lat, to.lon}))) * g_radToDeg;
}

}  // namespace

bool AiAircraft::addApproachPoint(TrackPoint& point)
{
    if (lf_samePosition(point, stream.back())) {
        return false;
    }
    if (stream.size() == 1) {
        const double turn = lf_turnDeg(heading, stream.front(), point);
        if (approach && turn >= g_approachBackTurnDeg) {
            return false;
        }
        if (landingRoll && turn >= g_landingRollBackTurnDeg) {
            if (extrapolationCount > 0) {
                return false;
            }
            // The aircraft has passed the front point: it sets off from where it is.
            TrackPoint& front = stream.front();
            front.lat = lat;
            front.lon = lon;
            front.dueTick = g_trafficTicks.load() + 1;
        }
    } else {
        if (lf_turnDeg(heading, stream.back(), point) >= g_approachBackTurnDeg) {
            stream.pop_back();
            if (stream.size() > 1 && lf_turnDeg(heading, stream.back(), point) >= g_approachBackTurnDeg) {
                stream.pop_back();
            }
        }
    }
    if (extrapolationCount > 0) {
        extrapolationCount = 0;
        openWindows();
    }
    if (lf_samePosition(point, stream.back())) {
        point.stopped = true;
        return true;
    }
    point.stopped = false;
    const double lastSpeed = stream.back().groundSpeed;
    if (point.groundSpeed > g_approachSpeedCapKt && point.groundSpeed > lastSpeed) {
        point.groundSpeed = lastSpeed;
    }
    return true;
}
