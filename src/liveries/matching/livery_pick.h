#pragma once
// The random choice among the candidate liveries of one match: special
// liveries (of particular aircraft, marked in the registration-code files) are
// avoided, and a title the simulator failed to create is no candidate.
// Main-loop thread; the draws come from its g_threadRng.

#include "traffic/records/aircraft_record.h"

#include <string_view>
#include <vector>

// Redraws after a special title this many times, then picks among the others.
inline constexpr int g_specialLiveryRedraws = 5;

// aircraft.liveryTitle := one of the candidates (never empty), or empty when
// every usable candidate is special or none is usable.
void gf_pickLivery(AircraftRecord& aircraft, const std::vector<std::string_view>& candidates);
