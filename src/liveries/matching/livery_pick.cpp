#include "liveries/matching/livery_pick.h"

#include "foundation/thread_rng.h"
#include "liveries/matching/create_failures.h"
#include "liveries/regcodes/regcode_titles.h"

#include <algorithm>

namespace {

// A choice among n takes the draw modulo n; one candidate costs no draw.
std::string_view lf_choose(const std::vector<std::string_view>& candidates)
{
    if (candidates.size() == 1) {
        return candidates.front();
    }
    return candidates[g_threadRng() % candidates.size()];
}

bool lf_isSpecial(std::string_view title)
{
    return std::find(g_specialLiveryTitles.begin(), g_specialLiveryTitles.end(), title) !=
           g_specialLiveryTitles.end();
}

void lf_pick(AircraftRecord& aircraft, const std::vector<std::string_view>& candidates)
{
    aircraft.liveryTitle = lf_choose(candidates);
    for (int i = 0; i < g_specialLiveryRedraws; ++i) {
        if (!lf_isSpecial(aircraft.liveryTitle)) {
            return;
        }
        aircraft.liveryTitle = lf_choose(candidates);
    }
    // Five specials in a row (the sixth draw is not looked at): one of the others.
    std::vector<std::string_view> plain;
    std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(plain),
                 [](std::string_view title) { return !lf_isSpecial(title); });
    aircraft.liveryTitle = plain.empty() ? std::string_view() : lf_choose(plain);
}

}  // namespace

void gf_pickLivery(AircraftRecord& aircraft, const std::vector<std::string_view>& candidates)
{
    // A failed title is no candidate: the pick goes to the others, so an
    // aircraft is not left without a livery while good ones exist.
    if (!g_failedLiveryTitles.empty() &&
        std::any_of(candidates.begin(), candidates.end(), gf_isFailedLiveryTitle)) {
        std::vector<std::string_view> usable;
        std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(usable),
                     [](std::string_view title) { return !gf_isFailedLiveryTitle(title); });
        if (usable.empty()) {
            aircraft.liveryTitle = {};
            return;
        }
        lf_pick(aircraft, usable);
        return;
    }
    lf_pick(aircraft, candidates);
}
