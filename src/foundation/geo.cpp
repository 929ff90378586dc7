/*
 * Computes great-circle distances, bearings and destinations on one sphere, plus small helpers for
 * angles, random variation and the position test. Points come in degrees and are converted at the
 * top of each function that does trigonometry on them. The functions keep no state of their own;
 * only gf_randomizePercent draws from the shared thread generator.
 */
#include "foundation/geo.h"

#include "foundation/thread_rng.h"

#include <algorithm>
#include <cmath>

double gf_distanceNm(const LatLon& a, const LatLon& b)
{
    const double lat1 = a.lat * g_degToRad;
    const double lat2 = b.lat * g_degToRad;
    const double sinLat = std::sin((lat1 - lat2) / 2);
    const double sinLon = std::sin((a.lon - b.lon) * g_degToRad / 2);
    double h = sinLat * sinLat + std::cos(lat2) * std::cos(lat1) * sinLon * sinLon;
    // Rounding can push h past 1 for nearly antipodal points; asin would give NaN.
    h = std::clamp(h, 0.0, 1.0);
    // The diameter already holds the factor 2 of the haversine formula 2R asin(sqrt(h)).
    return g_earthDiameterNm * std::asin(std::sqrt(h));
}

double gf_bearingRad(const LatLon& from, const LatLon& to)
{
    const double lat1 = from.lat * g_degToRad;
    const double lat2 = to.lat * g_degToRad;
    const double dLon = (to.lon - from.lon) * g_degToRad;
    double theta = std::atan2(std::sin(dLon) * std::cos(lat2),
                              std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLon));
    // atan2 returns -pi to pi; a negative angle such as -pi/2 (west) becomes 3pi/2.
    if (theta < 0) {
        theta += 2 * g_pi;
    }
    return theta;
}

double gf_lateralOffsetFt(double distanceNm, double angleRad)
{
    return distanceNm * std::abs(std::sin(angleRad)) * g_feetPerNm;
}

LatLon gf_destinationPoint(const LatLon& start, double bearingRad, double distanceFt)
{
    const double delta = distanceFt * g_radPerFoot;
    const double lat1 = start.lat * g_degToRad;
    const double lon1 = start.lon * g_degToRad;
    const double lat2 =
        std::asin(std::sin(lat1) * std::cos(delta) + std::cos(lat1) * std::sin(delta) * std::cos(bearingRad));
    const double dLon = std::atan2(std::sin(bearingRad) * std::sin(delta) * std::cos(lat1),
                                   std::cos(delta) - std::sin(lat1) * std::sin(lat2));
    // Wraps the sum into one turn: 190 degrees gives 180 - (-10) = 190 here, and the test below
    // makes it -170.
    double lon2 = g_pi - std::fmod(g_pi - lon1 - dLon, 2 * g_pi);
    if (lon2 < -g_pi) {
        lon2 += 2 * g_pi;
    }
    if (lon2 > g_pi) {
        lon2 -= 2 * g_pi;
    }
    return {lat2 * g_radToDeg, lon2 * g_radToDeg};
}

double gf_angleDiff(double a, double b)
{
    if (a < b) {
        const double d = b - a;
        // From 0.1 to 6.2 the difference 6.1 exceeds pi, so the result is about -0.18, the short
        // way back.
        return d > g_pi ? d - 2 * g_pi : d;
    }
    if (a > b) {
        return -gf_angleDiff(b, a);
    }
    return 0.0;
}

double gf_randomizePercent(double a, double p)
{
    // Drawn before p is tested, so each call advances the generator, also when a comes back
    // unchanged.
    const auto draw = g_threadRng();
    const double sign = (draw % 2 == 1) ? -1.0 : 1.0;
    if (p <= 0) {
        return a;
    }
    return a + sign * (a * p / 100);
}

bool gf_isPositioned(const LatLon& position)
{
    const bool inOriginBox = position.lat >= 0 && position.lat <= 0.0009 && position.lon >= 0 && position.lon <= 0.05;
    return !inOriginBox;
}
