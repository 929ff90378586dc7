#pragma once
// Travel times worked out from a distance and a speed, in traffic ticks.

#include "traffic/handover/traffic_ticks.h"

#include <cstdint>

// The longest travel time a leg is given (ticks): a day. A crawl received over a
// long leg would otherwise put its point months ahead, or past the tick
// counter's range, and hold the aircraft standing until then.
inline constexpr std::int32_t g_longestTravelTicks = g_ticksPerDay;

// Ticks to cover nm nautical miles at kt knots, rounded, from 0 to a day. No
// distance takes none; no speed (0, negative or not a number) takes the day.
std::int32_t gf_travelTicks(double nm, double kt);
