#pragma once
// How well an airport's stands are learned: the real and the soft quality
// factor (0 to 100) computed from the stands' options, packed in one 64-bit
// value for the callers that store it whole, and the text the park panel shows.

#include "airports/files/stand.h"
#include "airports/park/park_airport_state.h"

#include <cstdint>
#include <string>
#include <vector>

// The packed value when no stand has any option: all bits set.
inline constexpr std::int64_t g_noQualityFactors = -1;

// The packed quality factors of the stands: the soft factor in the high 32
// bits, the real one in the low 32; g_noQualityFactors when no stand has an
// option (also for no stands). Options disabled by the static plan (id 0) do
// not count; stands without options count with 0.
std::int64_t gf_qualityFactorOf(const std::vector<Stand>& stands);
// gf_qualityFactorOf(g_stands). Main-loop thread.
std::int64_t gf_qualityFactor();
QualityFactors gf_unpackQualityFactors(std::int64_t packed);

// "  " when both are negative; the real factor ("{:2}") when it is at least 45;
// otherwise real and soft "{:2}/{:2}".
std::string gf_qualityFactorText(const QualityFactors& qf);
