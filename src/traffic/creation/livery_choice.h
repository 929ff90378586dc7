#pragma once
// The livery of a live aircraft: one title per hex id for the whole run, unless
// the simulator failed to create it or the cache was emptied. Main-loop thread.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

// Titles holding this reverse the throttles at the touchdown.
inline constexpr std::string_view g_reverseThrustTitleMark = "FSLTL_";

// Hex id -> the title chosen for it earlier (a view into the livery index, or
// the matching's own text, which outlive the cache). Emptied every 24 hours, at
// the exit and by the traffic reset.
extern std::unordered_map<std::int32_t, std::string_view> g_liveryTitleCache;
// The noMatchKeys of aircraft for which no livery was found: such aircraft are
// not matched again until the set is emptied (after a MATCHING_DEPTH increase
// and by the traffic reset).
extern std::set<std::string, std::less<>> g_noMatchKeys;
