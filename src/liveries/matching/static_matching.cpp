// Livery matching of a static aircraft planned on a stand.

#include "airports/files/stand.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "liveries/matching/create_failures.h"
#include "liveries/matching/matching_rules.h"
#include "traffic/records/aircraft_record.h"

#include <fmt/format.h>

bool AircraftRecord::matchStaticLivery(const Stand& stand)
{
    const bool log = g_parLog.value;
    // A title the simulator refused is not tried again, even one the static came with.
    if (!liveryTitle.empty() && gf_isFailedLiveryTitle(liveryTitle)) {
        liveryTitle = {};
    }
    if (!liveryTitle.empty()) {
        if (log) {
            gf_logLine(fmt::format("          {} =s= {}", reportLine(), liveryTitle));
        }
        return true;
    }
    const int depth = g_parMatchingDepth.value;
    int step = 0;
    if (matchByRegcode()) {
        step = 1;
    } else {
        // Beyond its registration, the stand says whether it is a freighter.
        cargo = stand.cargo;
        if (depth > 1) {
            step = gf_matchByRules(*this, depth, true);
        }
    }
    if (liveryTitle.empty()) {
        if (log) {
            gf_logLine(fmt::format("{:8}: {} no livery match ...", stand.id, callsignRegTypeText()));
        }
        return false;
    }
    if (log) {
        gf_logLine(fmt::format("          {} ={}= {}", reportLine(), step, liveryTitle));
    }
    return true;
}
