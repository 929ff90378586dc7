#pragma once
// The parking maximum: the wanted number of static aircraft of the current
// plan (the window's max park; 0: none). Main-loop thread.

#include <cstdint>

// n aircraft are about to park (1: one is created parked; 0: one has arrived
// and is counted already). Nothing with RT_PARKTRAFFIC_ONLY. With
// INITIAL_LOAD_ONLY off, a maximum set and the parked live aircraft plus n
// above it, the longest parked live aircraft is removed (one at most). Then,
// when statics are present and parked live + n + statics exceed the maximum
// (also when there is none), the statics are sorted latest parked first and
// the earliest parked, the last, is removed when it is in the simulator.
void gf_enforceMaxPark(std::int32_t n);
