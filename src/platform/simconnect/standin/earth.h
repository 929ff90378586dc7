#pragma once
// The stand-in's earth: a sphere, enough to place and move objects and to
// measure request radii.

#include <cmath>
#include <numbers>

namespace simconnect::standin {

inline constexpr double earthRadiusMetres = 6371008.8;
inline constexpr double metresPerNauticalMile = 1852.0;
inline constexpr double feetPerMetre = 1.0 / 0.3048;

inline double radiansOf(double degrees) { return degrees * std::numbers::pi / 180.0; }
inline double degreesOf(double radians) { return radians * 180.0 / std::numbers::pi; }

// Great-circle distance in metres between two points given in degrees.
inline double distanceMetres(double lat1, double lon1, double lat2, double lon2)
{
    const double dLat = radiansOf(lat2 - lat1);
    const double dLon = radiansOf(lon2 - lon1);
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(radiansOf(lat1)) * std::cos(radiansOf(lat2)) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * earthRadiusMetres * std::asin(std::sqrt(std::fmin(1.0, a)));
}

// Moves a point (degrees) a distance in metres along a true heading in radians.
inline void moveAlong(double& lat, double& lon, double headingRad, double metres)
{
    const double d = metres / earthRadiusMetres;
    const double lat1 = radiansOf(lat);
    const double lon1 = radiansOf(lon);
    const double lat2 = std::asin(std::sin(lat1) * std::cos(d) + std::cos(lat1) * std::sin(d) * std::cos(headingRad));
    const double lon2 = lon1 + std::atan2(std::sin(headingRad) * std::sin(d) * std::cos(lat1),
                                          std::cos(d) - std::sin(lat1) * std::sin(lat2));
    lat = degreesOf(lat2);
    lon = std::remainder(degreesOf(lon2), 360.0);
}

}  // namespace simconnect::standin
