/*
 * Hands the choice of livery to the aircraft itself, or to a replacement that, once set, answers
 * every call until nullptr is set.
 */
#include "airports/statics/creation/static_livery.h"

namespace {

StaticLiveryMatcher g_testMatcher = nullptr;

}  // namespace

bool gf_matchStaticLivery(SimAircraft& aircraft, const Stand& stand)
{
    if (g_testMatcher != nullptr) {
        return g_testMatcher(aircraft, stand);
    }
    return aircraft.matchStaticLivery(stand);
}

void gf_setStaticLiveryMatcherForTest(StaticLiveryMatcher matcher)
{
    g_testMatcher = matcher;
}
