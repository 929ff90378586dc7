// One tick of motion: the position and heading move by the segment's steps (or
// turn in place towards the course on the ground, or follow the ground curve), then the attitude and the
// altitude follow the take-off, the flare, the de-rotation or the segment's steps.

#include "foundation/geo.h"
#include "traffic/motion/motion_angles.h"
#include "traffic/motion/motion_constants.h"
#include "traffic/records/ai_aircraft.h"

#include <algorithm>
#include <cmath>

namespace {

bool lf_turnsInPlace(const AiAircraft& a)
{
    switch (a.motionState) {
        case MotionState::pushBack:
        case MotionState::pushedBack:
        case MotionState::taxi:
            return a.turning;
        case MotionState::taxiToStand:
            return true;
        default:
            return false;
    }
}

}  // namespace

void AiAircraft::turnTowards(double target)
{
    const double turn = gf_turnRad(heading, target);
    if (std::abs(turn) > g_turnDeadBandDeg * g_degToRad) {
        heading += turn > 0 ? turnRate : -turnRate;
    }
}

void AiAircraft::moveOneTick()
{
    if (curve.running()) {
        curveTick();
    } else {
        if (lf_turnsInPlace(*this)) {
            turnTowards(course);
        } else {
            heading += headingStep;
        }
        heading = gf_wrapHeading(heading);
        if (motionState != MotionState::pushedBack) {
            lat += latStep;
            lon += lonStep;
        }
        lon = gf_wrapLongitude(lon);
    }

    if (motionState == MotionState::takeOff) {
        takeoffTick();
        return;
    }
    flareTick();
    if (derotating) {
        pitch += pitchStep;
        // At the static pitch it ends too: a ground segment may have set the pitch
        // there and zeroed its step (a touchdown before the flare).
        if (pitch >= staticPitch) {
            pitch = staticPitch;
            pitchStep = 0;
            bank = 0;
            bankStep = 0;
            derotating = false;
            flarePhase = 0;
        }
        bank += bankStep;
        return;
    }
    if (flarePhase == 0 && onGround) {
        pitch = staticPitch;
        bank = 0;
        return;
    }
    pitch += pitchStep;
    if (flarePhase > 0) {
        pitch = std::max(pitch, g_flarePitchRad);
    }
    bank += bankStep;
    altitude += altitudeStep;
}
