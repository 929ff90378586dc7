/*
 * Keeps the callsigns and hex ids collected from live traffic, replaced as a whole by
 * gf_refreshSeenLiveIds, so look-ups made before that call see the former collection.
 */
#include "airports/statics/plan/seen_live_ids.h"

#include "traffic/realtraffic/rt_collected_ids.h"

#include <utility>

std::set<std::string> g_seenLiveCallsigns;
std::set<std::int32_t> g_seenLiveHexids;

void gf_refreshSeenLiveIds()
{
    g_seenLiveCallsigns.clear();
    g_seenLiveHexids.clear();
    RtCollectedIds ids = gf_takeCollectedLiveIds();
    g_seenLiveCallsigns = std::move(ids.callsigns);
    g_seenLiveHexids = std::move(ids.hexids);
}

bool gf_seenLiveCallsign(const std::string& callsign)
{
    // An aircraft listed only as "ABC12_" is found by asking for "ABC12".
    return !callsign.empty() && (g_seenLiveCallsigns.contains(callsign) || g_seenLiveCallsigns.contains(callsign + "_"));
}
