#pragma once
// The range of the live traffic and the radius of the simulator's request for
// the aircraft around the user, derived from LATERAL_RANGE and always set as a
// pair: radius = range x 1852 + 10000.

#include <atomic>
#include <cstdint>

inline constexpr std::int32_t g_metresPerNm = 1852;
inline constexpr std::int32_t g_requestRadiusMarginM = 10000;

extern std::atomic<double> g_lateralRangeNm;       // nautical miles
extern std::atomic<std::int32_t> g_requestRadiusM;  // metres

// LATERAL_RANGE := the range clamped to its limits; the pair follows the
// clamped value (ranges also come from airport files, i.e. from outside).
void gf_setLateralRange(std::int32_t rangeNm);
