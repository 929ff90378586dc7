#pragma once
// Whether a RealTraffic record's position can be used at all.

// A latitude and longitude outside the globe, or inside the little box near
// (0, 0) where the service puts an aircraft it has no position for.
inline bool gf_isImpossiblePosition(double lat, double lon)
{
    constexpr double unplacedMaxLat = 0.0009;  // degrees
    constexpr double unplacedMaxLon = 0.05;    // degrees
    const bool unplaced = lat >= 0 && lat <= unplacedMaxLat && lon >= 0 && lon <= unplacedMaxLon;
    return lat < -90 || lat > 90 || lon < -180 || lon > 180 || unplaced;
}
