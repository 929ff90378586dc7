#pragma once
// The ground curve of one segment: a quadratic curve from the aircraft's
// position when the segment began (the origin) to an end point, bent by a
// control point, in metres east and north of the origin. The aircraft runs
// along it at an even pace: the running share t is the share of the curve's
// length behind it, so a bend with unequal legs is not run faster at one end.

#include <cmath>
#include <limits>
#include <optional>

// Metres per degree of latitude (and of longitude at the equator).
inline constexpr double g_metresPerDegree = 111132.95;
// The running share never reaches the end: the last tick stays on the curve.
inline constexpr double g_curveShareEnd = 0.999999;

struct CurvePoint {
    double lat = 0;      // degrees
    double lon = 0;      // degrees
    double heading = 0;  // radians in [0, 2pi): the direction along the curve
};

struct MotionCurve {
    double originLat = 0;  // degrees
    double originLon = 0;
    double start = std::numeric_limits<double>::quiet_NaN();  // parameter at the origin, 0
    double end = std::numeric_limits<double>::quiet_NaN();    // parameter at the end point, 1
    double p1East = std::numeric_limits<double>::quiet_NaN();  // control point, metres
    double p1North = std::numeric_limits<double>::quiet_NaN();
    double p2East = 0;  // end point, metres
    double p2North = 0;
    double t = 0;           // running share of the length, 0 to g_curveShareEnd
    double dt = 0;          // share per tick
    double curveAngle = 0;  // degrees of heading change the curve stands for

    // A curve runs while both coordinates of its control point are numbers.
    bool running() const { return !std::isnan(p1East) && !std::isnan(p1North); }
    void clear();
    // From the origin through the control point's pull to the end point.
    void set(double lat, double lon, double controlLat, double controlLon, double endLat, double endLon);

    // The point at curve parameter x (from start to end); none when no curve
    // runs or x lies outside the parameters.
    std::optional<CurvePoint> pointAt(double x) const;
    // The curve parameter at which this share of the curve's length lies behind.
    double parameterAtShare(double share) const;
    // The curve's length (metres).
    double lengthM() const;
};
