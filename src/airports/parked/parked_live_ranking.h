#pragma once
// The parked live aircraft ranked by their time on the stand, longest first:
// the order in which they give way when too many stand at the park airport.
// Main-loop thread.

#include <cstdint>
#include <vector>

struct ParkedLiveRank {
    std::int32_t key = 0;       // the aircraft's hex id
    std::int64_t seconds = 0;   // whole seconds since parkedSince
};

// Every parked live aircraft, longest parked first.
std::vector<ParkedLiveRank> gf_rankParkedLive();
// Removes the count longest parked live aircraft (all when there are fewer),
// each after the log line "live parked {report} at {stand} removed".
void gf_removeSurplusParkedLive(std::int32_t count);
