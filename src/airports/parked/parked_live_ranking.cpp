/*
 * The ranking is a snapshot of keys and times; the removal cuts it to the wanted length and then
 * uses it as a set of keys to look for in the live list.
 */
#include "airports/parked/parked_live_ranking.h"

#include "airports/parked/parked_aircraft.h"
#include "foundation/log.h"
#include "foundation/time/system_ticks.h"
#include "traffic/records/aircraft_removal.h"
#include "traffic/records/stand_label.h"
#include "traffic/tick/traffic_state.h"

#include <fmt/format.h>

#include <algorithm>

std::vector<ParkedLiveRank> gf_rankParkedLive()
{
    const std::int64_t now = gf_systemTicksNow();
    std::vector<ParkedLiveRank> ranking;
    for (const AiAircraft& a : g_liveAircraft) {
        if (gf_isParkedLive(a)) {
            ranking.push_back({a.key, (now - a.parkedSince) / g_systemTicksPerSecond});
        }
    }
    // Aircraft with equal seconds keep their order in the live list.
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const ParkedLiveRank& x, const ParkedLiveRank& y) { return x.seconds > y.seconds; });
    return ranking;
}

void gf_removeSurplusParkedLive(std::int32_t count)
{
    std::vector<ParkedLiveRank> ranking = gf_rankParkedLive();
    // A negative count becomes 0 before the cast, as -1 would turn into a huge size and select
    // every aircraft. The smaller of the two sizes means resize only ever shortens the ranking.
    ranking.resize(std::min(ranking.size(), static_cast<std::size_t>(std::max(count, 0))));
    for (AiAircraft& a : g_liveAircraft) {
        // Removal and log lines follow the live list's order, not the ranking's.
        const bool surplus = gf_isParkedLive(a) && std::any_of(ranking.begin(), ranking.end(),
                                         [&a](const ParkedLiveRank& r) { return r.key == a.key; });
        if (surplus) {
            gf_logLine(fmt::format("live parked {} at {} removed", a.reportLine(), gf_standLabel(a)));
            gf_removeAiAircraft(a);
        }
    }
}
