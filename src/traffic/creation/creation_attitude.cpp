/*
 * Works out the creation pitch from a track point's ground state and vertical rate, and wraps a
 * heading by one turn.
 */
#include "traffic/creation/creation_attitude.h"

#include "foundation/geo.h"

#include <algorithm>

namespace {

constexpr double levelPitchDeg = 3.0;
constexpr double pitchDegPerFpm = 2.2 / 600.0;
constexpr double maxClimbFpm = 2400.0;
constexpr double maxDescentFpm = -3000.0;
constexpr double descentShare = 0.5;

}  // namespace

double gf_creationPitch(const TrackPoint& first)
{
    if (!first.airborne) {
        return g_groundCreationPitchRad;
    }
    double v = first.verticalRate;
    // Climbing at 600 gives -(3 + 2.2) = -5.2 degrees; descending at 600 is halved to -300 and
    // gives -(3 - 1.1) = -1.9.
    v = v > 0 ? std::min(v, maxClimbFpm) : std::max(v, maxDescentFpm) * descentShare;
    return -(levelPitchDeg + v * pitchDegPerFpm) * g_degToRad;
}

double gf_creationHeading(double headingRad)
{
    if (headingRad < 0) {
        return headingRad + 2 * g_pi;
    }
    if (headingRad > 2 * g_pi) {
        return headingRad - 2 * g_pi;
    }
    return headingRad;
}
