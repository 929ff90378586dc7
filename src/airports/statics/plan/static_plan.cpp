/*
 * Owns the plan and offers the two operations the placement steps share: ordering it by offset and
 * asking whether an aircraft is in it already. The question walks the whole plan, so it needs no
 * particular order.
 */
#include "airports/statics/plan/static_plan.h"

#include "airports/statics/plan/same_aircraft.h"

#include <algorithm>

std::vector<StaticPlanEntry> g_staticPlan;

void gf_sortPlanByOffset(bool ascending)
{
    if (ascending) {
        std::sort(g_staticPlan.begin(), g_staticPlan.end(),
                  [](const StaticPlanEntry& a, const StaticPlanEntry& b) { return a.offset < b.offset; });
    } else {
        std::sort(g_staticPlan.begin(), g_staticPlan.end(),
                  [](const StaticPlanEntry& a, const StaticPlanEntry& b) { return a.offset > b.offset; });
    }
}

bool gf_planHoldsAircraft(const std::string& cs, const std::string& coupledCs, const std::string& reg)
{
    // Gives the three texts the member names gf_namesOneAircraft reads. The references avoid
    // copies and are valid only during this call, which is as long as they are used.
    struct Names {
        const std::string& cs;
        const std::string& coupledCs;
        const std::string& reg;
    };
    const Names names{cs, coupledCs, reg};
    return std::any_of(g_staticPlan.begin(), g_staticPlan.end(),
                       [&names](const StaticPlanEntry& e) { return gf_namesOneAircraft(names, e); });
}
