// The flare over the last 30 ft of an approach: the nose comes up to 4 degrees
// and the sink slows in four phases, by the height above the ground.

#include "airports/park/park_airport_state.h"
#include "traffic/motion/motion_constants.h"
#include "traffic/records/ai_aircraft.h"

#include <algorithm>

namespace {

// Heights above the static CG height at which phases 1 to 4 begin (feet), the
// altitude step of each (feet per tick) and the rate the front point then shows (ft/min).
struct FlarePhase {
    double aboveCgFt;
    double altitudeStepFt;
    double frontRateFpm;
};
constexpr FlarePhase lf_phases[] = {
    {30, -0.1, -601},
    {20, -0.075, -450},
    {10, -0.05, -300},
    {3, -0.025, -150},
};
constexpr std::int32_t lf_idleFromPhase = 3;

}  // namespace

void AiAircraft::flareTick()
{
    if (!approach || onGround || agl > g_flareStartAglFt || flarePhase >= 4) {
        return;
    }
    const FlarePhase& phase = lf_phases[flarePhase];
    if (flarePhase == 0) {
        if (!flareElevation && !g_parkAirport.code.empty()) {
            flareElevation = g_parkAirport.alt;
        }
        flareHeight = flareElevation ? altitude - *flareElevation : agl;
        if (std::min(flareHeight, agl) > staticCgHeight + phase.aboveCgFt) {
            return;
        }
        pitchStep = (g_flarePitchRad - pitch) / std::max(1, flareTicks);
    } else {
        // From phase 2 on the simulator's height above the ground decides.
        if (agl > staticCgHeight + phase.aboveCgFt) {
            return;
        }
        flareElevation.reset();
    }
    ++flarePhase;
    if (flarePhase == lf_idleFromPhase) {
        setThrottle(g_throttleIdle);
    }
    altitudeStep = phase.altitudeStepFt;
    stream.front().verticalRate = phase.frontRateFpm;
}
