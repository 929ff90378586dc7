/*
 * Tests a stand's options in two passes: the key's day back from the key's slot, then the previous
 * day for what testRange reports as left over. The two reach values are shared state that must be
 * set before the call.
 */
#include "airports/learning/fit_reach.h"

#include "airports/files/stand_list.h"
#include "airports/learning/option_tests.h"

#include <algorithm>

std::int32_t g_realFitReach = 0;
std::int32_t g_softFitReach = -1;

namespace {

constexpr std::int32_t lf_lastSlotOfDay = g_halfHoursPerDay - 1;
constexpr std::int32_t lf_reachMax = lf_lastSlotOfDay;  // half hours

}  // namespace

bool gf_optionWithinFitReach(const WeekSlot& key, std::int32_t standNumber, const TrafficIdentity& aircraft)
{
    const Stand* stand = gf_standByNumber(standNumber);
    if (stand == nullptr) {
        return false;
    }
    // With the starting values 0 and -1 the reach is 0, so only the key's own half hour counts.
    const std::int32_t reach = std::min(std::max(g_realFitReach, g_softFitReach), lf_reachMax);
    const auto candidate = [&](const StandOption& o, std::int32_t day) {
        return o.id != 0 && gf_sameAirlineAndType(o, aircraft) && o.day == day;
    };
    std::int32_t remainder = -1;
    for (const StandOption& o : stand->options) {
        if (candidate(o, key.day) && o.testRange(key.slot, reach, remainder)) {
            return true;
        }
    }
    if (remainder < 0) {
        return false;
    }
    // Slot 3 with reach 10 leaves a remainder of 7, so the previous day is tested from 47 down to
    // 40.
    const std::int32_t previousDay = gf_previousDay(key.day);
    for (const StandOption& o : stand->options) {
        // testRange overwrites its last argument, so a separate variable keeps remainder the same
        // for each option.
        std::int32_t scratch = -1;
        if (candidate(o, previousDay) && o.testRange(lf_lastSlotOfDay, remainder, scratch)) {
            return true;
        }
    }
    return false;
}
