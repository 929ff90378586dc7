/*
 * Clamps a new range once and derives the parameter, range and radius from that result.
 */
#include "foundation/settings/lateral_range.h"

#include "foundation/settings/settings_catalogue.h"

namespace {
constexpr std::int32_t defaultRangeNm = 40;
}  // namespace

std::atomic<double> g_lateralRangeNm{defaultRangeNm};
// At the start 40 x 1852 + 10000 = 84080 metres.
std::atomic<std::int32_t> g_requestRadiusM{defaultRangeNm * g_metresPerNm + g_requestRadiusMarginM};

void gf_setLateralRange(std::int32_t rangeNm)
{
    const std::int32_t range = g_parLateralRange.clamped(rangeNm);
    g_parLateralRange.value = range;
    g_lateralRangeNm = range;
    g_requestRadiusM = range * g_metresPerNm + g_requestRadiusMarginM;
}
