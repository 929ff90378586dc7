// Livery matching of a live aircraft, about to be created without a title.

#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "liveries/matching/matching_rules.h"
#include "liveries/matching/matching_summary.h"
#include "traffic/creation/livery_choice.h"
#include "traffic/records/aircraft_record.h"

#include <fmt/format.h>

// The registration is tried at every depth, the rules only from depth 2 and only when the
// registration gave nothing. liveryTitle has to be empty on entry: a title left from before would
// pass the check below with step still 0.
void AircraftRecord::matchLivery()
{
    const int depth = g_parMatchingDepth.value;
    int step = 0;
    if (matchByRegcode()) {
        step = 1;
    } else if (depth > 1) {
        step = gf_matchByRules(*this, depth, false);
    }
    if (liveryTitle.empty()) {
        return;
    }
    // Steps count from 1 and elements from 0, so a match by registration adds to element 0.
    ++g_matchStepCounts[static_cast<std::size_t>(step - 1)];
    if (g_parLog.value) {
        gf_logLine(fmt::format("          {} ={}= {}", reportLine(), step, liveryTitle));
    }
    reverseThrust = liveryTitle.find(g_reverseThrustTitleMark) != std::string_view::npos;
}
