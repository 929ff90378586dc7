#pragma once
// The live identities the traffic reader collected for the static parking.

#include <cstdint>
#include <set>
#include <string>

struct RtCollectedIds {
    std::set<std::string> callsigns;
    std::set<std::int32_t> hexids;
};

// Ends the collection (collectIds := false) and hands over what was collected,
// emptying the traffic client's sets; main-loop thread. The static parking
// stores the result as its seen live callsigns and hex ids.
RtCollectedIds gf_takeCollectedLiveIds();
