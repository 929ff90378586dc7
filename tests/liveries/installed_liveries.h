#pragma once
// The livery tables as the start-up's livery step leaves them, for tests of
// code that creates aircraft: built from the liveries given and a generic
// livery of each type named, so that at MATCHING_DEPTH 4 every aircraft of
// such a type finds one.

#include "liveries/index/livery_index.h"
#include "liveries/index/livery_index_reset.h"
#include "liveries/index/livery_views.h"
#include "liveries/scan/livery_data.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace livtest {

// The title of the generic livery of a type installLiveries gives.
inline std::string genericTitle(const std::string& type)
{
    return "ZZZ generic " + type;
}

template <typename Types>
void installLiveries(std::vector<LiveryData> liveries, const Types& genericTypes)
{
    gf_resetLiveryIndex();
    for (const std::string& type : std::set<std::string>(genericTypes.begin(), genericTypes.end())) {
        liveries.emplace_back(1, "ZZZ", type, false, genericTitle(type), "", false);
    }
    std::stable_sort(liveries.begin(), liveries.end());
    g_scannedLiveries.assign(liveries.begin(), liveries.end());
    gf_buildLiveryIndex();
    gf_buildAirlineLiveryMaps();
    gf_buildTypeLiveryMaps();
    g_scannedLiveries.clear();
}

}  // namespace livtest
