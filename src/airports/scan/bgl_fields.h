#pragma once
// The packed fields of the scenery format: identifiers, parking names,
// coordinates and elevations.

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
double gf_bglLatitude(std::uint32_t raw);
double gf_bglLongitude(std::uint32_t raw);
// Whether a decoded position can be a stand: inside -90..90 and -180..180
// (NaN refused) and not in the box near 0,0 that means "no position".
bool gf_bglPositionUsable(double lat, double lon);

// Elevations of real fields lie between the Dead Sea shore and the highest
// summit; anything outside is a damaged value and becomes 0.
inline constexpr int g_lowestFieldElevationFt = -1500;
inline constexpr int g_highestFieldElevationFt = 29100;
// The airport elevation in feet of a record's millimetres, rounded half away
// from zero; 0 outside the window above.
int gf_bglAltitudeFt(std::int32_t elevationMm);
