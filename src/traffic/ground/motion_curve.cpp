/*
 * Turns a corner of the ground path into a quadratic Bezier curve, held in metres east and north
 * of its start, and reads positions and headings back from it. Setting a curve stores the control
 * and end points and rewinds the progress; clearing overwrites the points and range with NaN. To
 * move at an even pace, a caller first converts a share of the length into a curve parameter, then
 * asks for the point there, since equal parameter steps cover unequal distances.
 */
#include "traffic/ground/motion_curve.h"

#include "foundation/geo.h"
#include "traffic/motion/motion_angles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double lf_nan = std::numeric_limits<double>::quiet_NaN();

struct EastNorth {
    double east = 0;
    double north = 0;
};

EastNorth lf_at(const MotionCurve& c, double u)
{
    const double a = 2 * u * (1 - u);
    const double b = u * u;
    return EastNorth{a * c.p1East + b * c.p2East, a * c.p1North + b * c.p2North};
}

EastNorth lf_tangent(const MotionCurve& c, double u)
{
    return EastNorth{2 * (1 - u) * c.p1East + 2 * u * (c.p2East - c.p1East),
                     2 * (1 - u) * c.p1North + 2 * u * (c.p2North - c.p1North)};
}

// Metres per unit of the curve parameter at u.
double lf_pace(const MotionCurve& c, double u)
{
    const EastNorth d = lf_tangent(c, u);
    return std::hypot(d.east, d.north);
}

// The length from the origin to parameter u: 8-point Gauss-Legendre, exact to far
// below a millimetre for a taxiway bend (the pace is the root of a quadratic).
double lf_lengthTo(const MotionCurve& c, double u)
{
    constexpr std::array<double, 4> nodes{0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                          0.9602898564975363};
    constexpr std::array<double, 4> weights{0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                            0.1012285362903763};
    const double half = u / 2;
    double sum = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // The nodes are symmetric about zero, so each weight serves a pair mirrored around the
        // middle of 0 to u.
        sum += weights[i] * (lf_pace(c, half * (1 - nodes[i])) + lf_pace(c, half * (1 + nodes[i])));
    }
    return sum * half;
}

double lf_metresPerDegreeEast(double lat)
{
    return g_metresPerDegree * std::cos(lat * g_degToRad);
}

}  // namespace

void MotionCurve::clear()
{
    p1East = lf_nan;
    p1North = lf_nan;
    start = lf_nan;
    end = lf_nan;
    t = 0;
}

void MotionCurve::set(double lat, double lon, double controlLat, double controlLon, double endLat, double endLon)
{
    originLat = lat;
    originLon = lon;
    // One east scale, taken at the start latitude, serves the whole curve; pointAt must divide by
    // the same scale or the end point would shift.
    const double east = lf_metresPerDegreeEast(lat);
    p1East = gf_lonDeltaDeg(lon, controlLon) * east;
    p1North = (controlLat - lat) * g_metresPerDegree;
    p2East = gf_lonDeltaDeg(lon, endLon) * east;
    p2North = (endLat - lat) * g_metresPerDegree;
    start = 0;
    end = 1;
    t = 0;
}

std::optional<CurvePoint> MotionCurve::pointAt(double x) const
{
    if (!running() || std::isnan(start) || std::isnan(end) || x < start || x > end) {
        return std::nullopt;
    }
    const double u = (x - start) / (end - start);
    const EastNorth p = lf_at(*this, u);
    const EastNorth d = lf_tangent(*this, u);
    const double dEast = d.east;
    const double dNorth = d.north;
    CurvePoint point;
    point.lat = p.north / g_metresPerDegree + originLat;
    point.lon = gf_wrapLongitude(p.east / lf_metresPerDegreeEast(originLat) + originLon);
    // East comes first in atan2, so the angle runs clockwise from north: due east gives pi / 2.
    point.heading = gf_wrapHeading(std::atan2(dEast, dNorth));
    return point;
}

double MotionCurve::lengthM() const
{
    if (!running()) {
        return 0;
    }
    return lf_lengthTo(*this, 1);
}

double MotionCurve::parameterAtShare(double share) const
{
    const double total = lengthM();
    const double wanted = std::clamp(share, 0.0, 1.0) * total;
    // Newton's steps on the length, kept inside a shrinking bracket.
    double lo = 0;
    double hi = 1;
    double u = std::clamp(share, 0.0, 1.0);
    constexpr int lf_steps = 30;
    constexpr double lf_closeEnoughM = 1e-7;
    for (int i = 0; i < lf_steps && total > 0; ++i) {
        const double miss = lf_lengthTo(*this, u) - wanted;
        if (std::abs(miss) < lf_closeEnoughM) {
            break;
        }
        (miss > 0 ? hi : lo) = u;
        const double pace = lf_pace(*this, u);
        // With the control 25 m and the end 100 m due north, share 0.5 wants 50 m: u = 0.5 gives
        // 37.5 m at pace 100, so the next u is 0.625.
        double next = pace > 0 ? u - miss / pace : (lo + hi) / 2;
        if (!(next > lo && next < hi)) {
            next = (lo + hi) / 2;
        }
        u = next;
    }
    return start + u * (end - start);
}
