/*
 * Compares an aircraft's half span with a stand's radius, as a fit test and as two ranks.
 */
#include "airports/stands/stand_fit.h"

#include <cmath>

bool gf_fitsStand(double halfSpanNm, const Stand& stand)
{
    return halfSpanNm - stand.radius <= g_standFitToleranceNm;
}

double gf_sizeStepNm(double halfSpanNm)
{
    return halfSpanNm <= g_smallSizeStepLimitNm ? g_smallSizeStepNm : g_largeSizeStepNm;
}

std::int32_t gf_fittingSizeRank(double halfSpanNm, double radiusNm)
{
    // Half span 16 m and radius 30 m make one 14 m step, rank 1. A stand 1.8 m too small gives
    // -0.13, which rounds to 0.
    return static_cast<std::int32_t>(std::lround((radiusNm - halfSpanNm) / gf_sizeStepNm(halfSpanNm)));
}

std::int32_t gf_looseSizeRank(double halfSpanNm, double radiusNm)
{
    return static_cast<std::int32_t>(std::lround(std::fabs(halfSpanNm - radiusNm)));
}
