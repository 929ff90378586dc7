#pragma once
// Whether an aircraft fits a stand, and how well: the size ranks by which the
// stand guess prefers the stands nearest to the aircraft's size. Spans and
// radii in nautical miles.

#include "airports/files/stand.h"

#include <cstdint>

// An aircraft fits a stand when its half span exceeds the stand's radius by at most this.
inline constexpr double g_standFitToleranceNm = 1.8 * g_nmPerMetre;
// Half span up to which the size step is the small one.
inline constexpr double g_smallSizeStepLimitNm = 17.8 * g_nmPerMetre;
inline constexpr double g_smallSizeStepNm = 14.0 * g_nmPerMetre;
inline constexpr double g_largeSizeStepNm = 21.0 * g_nmPerMetre;

bool gf_fitsStand(double halfSpanNm, const Stand& stand);
// The size step of an aircraft: 14 m up to a half span of 17.8 m, else 21 m.
double gf_sizeStepNm(double halfSpanNm);
// The rank of a stand the aircraft fits: (radius - half span) in size steps,
// rounded half away from zero. 0 is a stand of the aircraft's own size.
std::int32_t gf_fittingSizeRank(double halfSpanNm, double radiusNm);
// The rank of the loose passes, which take any size: |half span - radius| in
// nautical miles, rounded; 0 for every stand of real size.
std::int32_t gf_looseSizeRank(double halfSpanNm, double radiusNm);
