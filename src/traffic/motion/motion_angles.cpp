#include "traffic/motion/motion_angles.h"

#include "foundation/geo.h"

#include <cmath>

namespace {

constexpr double lf_fullTurn = 2 * g_pi;
constexpr double lf_fullCircleDeg = 360.0;
constexpr double lf_halfCircleDeg = 180.0;

}  // namespace

double gf_turnRad(double from, double to)
{
    const double turn = std::remainder(to - from, lf_fullTurn);
    return turn <= -g_pi ? turn + lf_fullTurn : turn;
}

double gf_wrapHeading(double heading)
{
    // Every tick wraps every aircraft's heading, which a step leaves in range
    // or less than a turn out of it: no division for those. The subtraction
    // is exact there, as fmod's result is.
    if (heading >= 0 && heading < lf_fullTurn) {
        return heading;
    }
    if (heading >= lf_fullTurn && heading < 2 * lf_fullTurn) {
        return heading - lf_fullTurn;
    }
    double wrapped = std::fmod(heading, lf_fullTurn);
    if (wrapped < 0) {
        wrapped += lf_fullTurn;
    }
    return wrapped >= lf_fullTurn ? 0.0 : wrapped;
}

double gf_lonDeltaDeg(double from, double to)
{
    const double delta = std::remainder(to - from, lf_fullCircleDeg);
    return delta <= -lf_halfCircleDeg ? delta + lf_fullCircleDeg : delta;
}

double gf_wrapLongitude(double lon)
{
    if (lon > lf_halfCircleDeg) {
        return lon - lf_fullCircleDeg;
    }
    if (lon < -lf_halfCircleDeg) {
        return lon + lf_fullCircleDeg;
    }
    return lon;
}
