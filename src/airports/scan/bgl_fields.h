#pragma once
// The packed fields of the scenery format: identifiers, parking names,
// coordinates and elevations.

#include "foundation/geo.h"

#include <cstdint>
#include <string>
#include <string_view>

// The identifier of a packed word (raw >> 5, base-38 digits, most significant
// first). valid: exactly 4 characters and none of them a blank (digit 0).
std::string gf_decodeIdentifierOrRegionCode(std::uint32_t raw, bool& valid);

// The name prefix of a parking spot's 6-bit name code: "", "r", "p", "np",
// "ep", "sep", "sp", "swp", "wp", "nwp", "g", "", then 12 -> "A" ... 63 -> "t".
std::string_view gf_parkingNamePrefix(int code);

// Degrees of packed coordinates, in double precision.
inline double gf_bglLatitude(std::uint32_t raw)
{
    return 90.0 - static_cast<double>(raw) * 3.3527612686157227e-07;  // 180 / 2^29 degrees a unit
}
inline double gf_bglLongitude(std::uint32_t raw)
{
    return static_cast<double>(raw) * 4.470348358154297e-07 - 180.0;  // 360 / (3 * 2^28) degrees a unit
}
// Whether a decoded position can be a stand: inside -90..90 and -180..180
// (NaN refused) and not in the box near 0,0 that means "no position".
inline bool gf_bglPositionUsable(double lat, double lon)
{
    const bool inRange = lat >= -90.0 && lat <= 90.0 && lon >= -180.0 && lon <= 180.0;  // false for NaN
    return inRange && gf_isPositioned(LatLon{lat, lon});
}

// Elevations of real fields lie between the Dead Sea shore and the highest
// summit; anything outside is a damaged value and becomes 0.
inline constexpr int g_lowestFieldElevationFt = -1500;
inline constexpr int g_highestFieldElevationFt = 29100;
// The airport elevation in feet of a record's millimetres, rounded half away
// from zero; 0 outside the window above.
int gf_bglAltitudeFt(std::int32_t elevationMm);
