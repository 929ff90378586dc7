#pragma once
// How many static aircraft the park airport's stands should hold: a share of
// the stands, at least one at the smallest airports, capped by CUSTOM_MAX_PARK.
// Main-loop thread.

#include <cstdint>

// Airports with at most this many stands get one static below 50 per cent.
inline constexpr std::int64_t g_smallAirportMaxStands = 3;
inline constexpr std::int32_t g_smallAirportPercentLimit = 50;

// p := CUSTOM_PARKING_PERCENTAGE when it is 0 or more, else parking_percentage;
// c := 1 with one stand, or with at most three and p below 50; otherwise
// round(p x stands / 100), halves away from zero. CUSTOM_MAX_PARK, when set,
// caps c. The window's max park becomes c and its percentage p (or, capped,
// c's share of the stands); the park panel is repainted. Returns c.
std::int64_t gf_wantedStaticCount();
