// Segments on the ground. The planner gives a straight leg: the aircraft turns in
// place towards the new course when it differs much, and the next point is
// re-timed from the distance and the speed. The segment settings keep the
// aircraft level at its static pitch, idle or with the roll's throttle.

#include "foundation/geo.h"
#include "liveries/aircraft_types.h"
#include "traffic/motion/motion_angles.h"
#include "traffic/motion/motion_constants.h"
#include "traffic/records/ai_aircraft.h"

#include <cmath>

double AiAircraft::turnAtNext() const
{
    if (stream.size() <= 2) {
        return 0;
    }
    const TrackPoint& next = stream[1];
    const TrackPoint& after = stream[2];
    return gf_turnRad(heading, gf_bearingRad({next.lat, next.lon}, {after.lat, after.lon}));
}

void AiAircraft::planGroundSegment()
{
    // Hook (ground movement): the push back and its holding, the way off a stand,
    // the curves around sharp corners, the midpoints where speed or direction
    // change much, and the stand search at the end of a taxi.
    const bool planned = motionState == MotionState::taxi || motionState == MotionState::takeOff ||
                         motionState == MotionState::airborne || motionState == MotionState::taxiToStand;
    if (planned && !stream[1].stopped) {
        headingError = std::abs(gf_turnRad(heading, course)) * g_radToDeg;
        turning = headingError > g_turnInPlaceDeg;
    }
    timeGroundSegment();
}

void AiAircraft::groundSegment()
{
    if (motionState == MotionState::airborne || motionState == MotionState::parked) {
        setMotionState(MotionState::taxi);
    } else if (!takeoffRoll) {
        if (!landingRoll) {
            setThrottle(isRotorcraft() ? g_throttleFull : g_throttleIdle);
        } else {
            landingRollStep();
        }
    } else {
        takeoffThrottle();
    }
    if (!takeoffRoll && !landingRoll) {
        shrinkWindows();
    }
    if (flarePhase == 0 && motionState != MotionState::takeOff) {
        pitch = staticPitch;
        bank = 0;
        pitchStep = 0;
        bankStep = 0;
    }
    // A ground leg turns only in place or along its curve: no step left from the air
    // (or from the creation) may turn the aircraft on every tick.
    headingStep = 0;
    // Hook (ground movement): a running curve gets dt := 1 / ticksToNext().
    airspeed = stream[1].groundSpeed;
    if (motionState == MotionState::pushBack) {
        airspeed = -airspeed;
    }
    if (takeoffRoll && motionState != MotionState::takeOff && stream[0].groundSpeed >= g_takeoffRollKt) {
        takeoffStartTest();
    }
}
