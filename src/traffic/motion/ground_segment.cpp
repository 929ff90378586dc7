// The settings of a segment on the ground (planned by traffic/ground/ground_planner.cpp):
// level at the static pitch, idle or with the roll's throttle, the curve's pace,
// and the turn at the next point that the planner and the air segments measure.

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
    if (curve.running()) {
        curve.dt = 1.0 / ticksToNext();
    }
    airspeed = stream[1].groundSpeed;
    if (motionState == MotionState::pushBack) {
        airspeed = -airspeed;
    }
    if (takeoffRoll && motionState != MotionState::takeOff && stream[0].groundSpeed >= g_takeoffRollKt) {
        takeoffStartTest();
    }
}
