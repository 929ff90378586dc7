#pragma once
// Positions on one spherical earth of radius 10800/pi nautical miles, so that a
// minute of arc is a nautical mile. Angles in radians, distances returned in
// nautical miles, the distance of a destination point in feet.

struct LatLon {
    double lat = 0.0;  // degrees, north positive
    double lon = 0.0;  // degrees, east positive
};

inline constexpr double g_pi = 3.14159265358979323846;
inline constexpr double g_degToRad = 0.017453292519943295;
inline constexpr double g_radToDeg = 57.29577951308232;
inline constexpr double g_earthDiameterNm = 6875.493541569878;  // twice the radius
inline constexpr double g_radPerFoot = 4.787404208238998e-8;   // 1 / (radius in feet)
inline constexpr double g_feetPerNm = 6076.11549;

// Great-circle (haversine) distance in nautical miles.
double gf_distanceNm(const LatLon& a, const LatLon& b);
// Initial great-circle bearing from -> to, in [0, 2pi); identical points give 0.
double gf_bearingRad(const LatLon& from, const LatLon& to);
// The point reached along the great circle; longitude in [-180, 180].
LatLon gf_destinationPoint(const LatLon& start, double bearingRad, double distanceFt);
// How far (feet) a point lies off a line: its distance (nautical miles) from
// the line's point times the sine of the angle between the line and the way to it.
double gf_lateralOffsetFt(double distanceNm, double angleRad);
// The signed smallest turn from a to b, for angles in [0, 2pi).
double gf_angleDiff(double a, double b);
// a moved up or down by p percent, the sign drawn from g_threadRng; a when p <= 0.
double gf_randomizePercent(double a, double p);
// False inside the box the simulator reports before the user aircraft is placed.
bool gf_isPositioned(const LatLon& position);
