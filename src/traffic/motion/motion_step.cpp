/*
 * Advances a due stream before moving, so this tick already uses the new segment's steps.
 */
#include "traffic/motion/motion_step.h"

namespace {

constexpr double lf_secondsPerMinute = 60.0;

}  // namespace

void gf_advanceAndMove(AiAircraft& a, std::int32_t t)
{
    if (!a.stream.empty() && t >= a.stream.front().dueTick) {
        a.advanceStream();
        a.verticalSpeed = a.verticalRate / lf_secondsPerMinute;
        // The advance has normally popped the reached point, so front is now the target.
        a.trueAirspeed = !a.stream.empty() && a.stream.front().stopped ? 0 : a.airspeed;
    }
    if (a.simStatus == SimStatus::inSim && !a.stream.empty() && !a.stream.front().stopped) {
        a.moveOneTick();
    }
}
