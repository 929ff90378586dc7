#pragma once
// The live aircraft parked at the park airport, listed for the static parking
// plan and its adjustments, which empty the list before it is built and read
// it after. Main-loop thread.

#include <cstdint>
#include <string>
#include <vector>

// A live aircraft parked longer than this is taken to have left unseen (minutes).
inline constexpr std::int32_t g_parkedLiveLimitMinutes = 90;
// The same for a heavy aircraft, whose turnarounds are longer.
inline constexpr std::int32_t g_heavyParkedLiveLimitMinutes = 180;

struct ParkedLiveEntry {
    std::string callsign;
    std::int32_t standNumber = 0;
    std::int32_t minutes = 0;  // parked; 0 while it still receives positions
};

// In ascending order of minutes: the longest parked last.
extern std::vector<ParkedLiveEntry> g_parkedLiveList;

// Appends every parked live aircraft in list order: one still receiving
// positions (moving) with 0 minutes; any other with its whole minutes since
// parkedSince, unless, with INITIAL_LOAD_ONLY off, it has stood longer than
// its category's limit: then it is removed and not listed. Then the list is
// sorted by minutes.
void gf_buildParkedLiveList();
