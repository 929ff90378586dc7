// Which received points a stream takes: a point at the last one's position is a
// stop, jitter around a standing aircraft becomes a copy of its last point, and
// points that contradict a moving aircraft are dropped.

#include "traffic/motion/motion_constants.h"
#include "traffic/records/ai_aircraft.h"

#include <cmath>

bool AiAircraft::checkNewPoint(TrackPoint& point) const
{
    const TrackPoint& last = stream.back();
    point.stopped = point.lat == last.lat && point.lon == last.lon;
    if (isRotorcraft()) {
        return true;
    }
    // A flying aircraft never stands still; nor does one rolling fast for take-off.
    const auto standsWrongly = [&](double rollKt) {
        return point.airborne || (simStatus == SimStatus::inSim && !onGround) ||
               (takeoffRoll && point.groundSpeed > 0 && last.groundSpeed >= rollKt);
    };
    if (point.stopped) {
        if (standsWrongly(g_samePointRollKt)) {
            return false;
        }
        point.groundSpeed = 0;
        return true;
    }
    if (std::abs(point.lat - last.lat) < g_jitterDeg && std::abs(point.lon - last.lon) < g_jitterDeg) {
        if (standsWrongly(g_jitterRollKt)) {
            return false;
        }
        point = last;
        point.groundSpeed = 0;
        point.stopped = true;
        return true;
    }
    // A report of 0 kt far from a fast aircraft in the air or its take-off roll is wrong.
    return !(point.groundSpeed == 0 && (takeoffRoll || point.airborne) && last.groundSpeed >= g_zeroSpeedAfterKt);
}
