/*
 * Compares an option's callsigns and registration with what is already present, one source after
 * another: the finds of the running plan, the callsigns seen live, the plan, the parked live list
 * and the statics in the simulator. Small helpers test the single sources, and
 * gf_optionRepresented joins them, stopping at the first match. The answer is only as current as
 * those lists, so they must be up to date before the call.
 */
#include "airports/statics/placement/option_represented.h"

#include "airports/parked/parked_aircraft.h"
#include "airports/parked/parked_live_list.h"
#include "airports/statics/plan/same_aircraft.h"
#include "airports/statics/plan/seen_live_ids.h"
#include "traffic/tick/traffic_state.h"

#include <algorithm>
#include <string>

namespace {

bool lf_foundAlready(const StandOption& option, const std::vector<StandCandidate>& finds)
{
    return std::any_of(finds.begin(), finds.end(),
                       [&option](const StandCandidate& f) { return gf_namesOneAircraft(option, f); });
}

bool lf_isOneOf(const std::string& text, const std::string& a, const std::string& b)
{
    // An option without a coupled callsign holds "" there; without the empty test, an entry
    // lacking a callsign would match it.
    return !text.empty() && (text == a || text == b);
}

bool lf_parkedLive(const StandOption& option)
{
    return std::any_of(g_parkedLiveList.begin(), g_parkedLiveList.end(), [&option](const ParkedLiveEntry& e) {
        return lf_isOneOf(e.callsign, option.cs, option.coupledCs);
    });
}

bool lf_namedAfter(const SimAircraft& s, const StandOption& option)
{
    const auto starred = [&s](const std::string& cs) { return !cs.empty() && s.callsign == cs + "*"; };
    return starred(option.cs) || starred(option.coupledCs) ||
           (!option.reg.empty() && s.registration == option.reg);
}

bool lf_standingAsStatic(const StandOption& option, const Stand& stand)
{
    return std::any_of(g_staticAircraft.begin(), g_staticAircraft.end(), [&](const SimAircraft& s) {
        // For an option of stand 12, a learned static on 12 is passed over, one on 14 counts, and
        // a parked-traffic static counts on either.
        return gf_staticHoldsStand(s) && (s.parkedTraffic || s.standId != stand.number) &&
               lf_namedAfter(s, option);
    });
}

}  // namespace

bool gf_optionInPlan(const StandOption& option)
{
    return gf_planHoldsAircraft(option.cs, option.coupledCs, option.reg);
}

bool gf_optionRepresented(const StandOption& option, const Stand& stand, const std::vector<StandCandidate>& finds,
                          const std::vector<StandCandidate>& keptFinds)
{
    return lf_foundAlready(option, keptFinds) || lf_foundAlready(option, finds) || gf_seenLiveCallsign(option.cs) ||
           gf_seenLiveCallsign(option.coupledCs) || gf_optionInPlan(option) || lf_parkedLive(option) ||
           lf_standingAsStatic(option, stand);
}
