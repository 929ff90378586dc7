// The advance of the stream: when the front point falls due it counts as
// reached, the segment to the next point is planned as per-tick steps, and the
// reached point leaves the stream. A stream that runs out is extended by a few
// extrapolated points, then its aircraft is removed.

#include "airports/learning/soft_learning.h"
#include "foundation/geo.h"
#include "traffic/handover/traffic_ticks.h"
#include "traffic/motion/motion_angles.h"
#include "traffic/motion/motion_constants.h"
#include "traffic/motion/motion_observer.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/records/aircraft_removal.h"

#include <algorithm>

void AiAircraft::advanceStream()
{
    for (;;) {
        // A flying aircraft never stops at a point.
        while (stream.size() > 1 && !onGround && !isRotorcraft() && stream[1].stopped) {
            stream.erase(stream.begin() + 1);
        }
        if (stream.size() > 1) {
            break;
        }
        if (!extendStream()) {
            if (motionState != MotionState::parked) {
                gf_learnSoftOption(*this);
            }
            gf_removeAiAircraft(*this);
            return;
        }
    }
    stepToNext();
}

void AiAircraft::stepToNext()
{
    if (const MotionObserver& observer = gf_motionObserver(); observer.reached) {
        observer.reached(*this, stream[0]);
    }
    curve.clear();
    {
        const TrackPoint& front = stream[0];
        TrackPoint& next = stream[1];
        if (!next.stopped && next.lat == front.lat && next.lon == front.lon) {
            next.stopped = true;
        }
        if (!next.stopped) {
            course = gf_bearingRad({front.lat, front.lon}, {next.lat, next.lon});
        }
    }
    if (onGround) {
        planGroundSegment();
    } else {
        timeAirSegment();
    }
    if (stream.size() < 2) {
        // The planner cut the stream to the point reached: it stays the target.
        latStep = 0;
        lonStep = 0;
        return;
    }
    const TrackPoint& next = stream[1];
    if (next.stopped) {
        latStep = 0;
        lonStep = 0;
        // A stop has no turn: nothing may keep turning the aircraft while it stands.
        headingStep = 0;
        if (!landingRoll && !takeoffRoll) {
            shrinkWindows();
        }
    } else {
        const double ticks = ticksToNext();
        latStep = (next.lat - lat) / ticks;
        lonStep = gf_lonDeltaDeg(lon, next.lon) / ticks;
        if (onGround) {
            groundSegment();
        } else {
            airSegment();
        }
    }
    stream.pop_front();
}
