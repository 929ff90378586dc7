#include "airports/statics/creation/static_livery.h"

#include "foundation/log.h"

#include <fmt/format.h>

#include <string_view>

namespace {

// A title no installed livery has: the simulator stand-in creates it, a real simulator refuses it.
constexpr std::string_view placeholderTitle = "Zavik placeholder livery";

StaticLiveryMatcher g_testMatcher = nullptr;

}  // namespace

bool gf_matchStaticLivery(SimAircraft& aircraft, const Stand& stand)
{
    if (g_testMatcher != nullptr) {
        return g_testMatcher(aircraft, stand);
    }
    // Hook (liveries): return aircraft.matchStaticLivery(stand), the static
    // matching (the registration's livery, then airline and type down to
    // MATCHING_DEPTH, cargo liveries on a cargo stand). Until it is built every
    // static gets the placeholder title, and the log says so once.
    static const bool warned = [] {
        gf_logWarning(fmt::format("livery matching is not built yet: static aircraft get the title \"{}\"",
                                  placeholderTitle));
        return true;
    }();
    (void)warned;
    aircraft.liveryTitle = placeholderTitle;
    return true;
}

void gf_setStaticLiveryMatcherForTest(StaticLiveryMatcher matcher)
{
    g_testMatcher = matcher;
}
