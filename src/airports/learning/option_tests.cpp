/*
 * Compares stand options with a time, a callsign or an aircraft identity. testRange looks at the
 * half hours alone, so its callers must check the option's id and day themselves; the other tests
 * leave out disabled and soft options on their own.
 */
#include "airports/learning/option_tests.h"

#include "foundation/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <exception>

namespace {

constexpr std::int32_t lf_lastSlot = static_cast<std::int32_t>(g_halfHourBits) - 1;
// The previous day's half hours testRange reports at most.
constexpr std::int32_t lf_remainderMax = 46;

}  // namespace

bool StandOption::testRange(std::int32_t start, std::int32_t offset, std::int32_t& remainder) const
{
    // Reset first, so that a hit or a failure leaves -1 and not the value of an earlier call.
    remainder = -1;
    try {
        // Walks backwards and stops at midnight: start 3 with offset 10 tests 3, 2, 1 and 0.
        for (std::int32_t i = start; i >= std::max(start - offset, 0); --i) {
            // test() refuses a half hour past 47 with std::out_of_range.
            if (halfHours.test(static_cast<std::size_t>(i))) {
                return true;
            }
        }
    } catch (const std::exception& e) {
        gf_logWarning(fmt::format("exception {} in testRange, start: {}, offset: {}", e.what(), start, offset));
        return false;
    }
    // Start 3 with offset 10 gives -7, so 7 is reported; start 0 with offset 47 gives 47, which is
    // cut to 46.
    if (start - offset < 0) {
        remainder = std::min(std::abs(start - offset), lf_remainderMax);
    }
    return false;
}

bool gf_matchesOption(const std::string& callsign, const TrafficIdentity& aircraft, const StandOption& option)
{
    // Airline and type are enough for a match even when both callsigns differ.
    return option.id != 0 && !option.soft &&
           (callsign == option.cs || callsign == option.coupledCs || gf_sameAirlineAndType(option, aircraft));
}

bool gf_hasMatchingOption(const std::vector<StandOption>& options, const std::string& callsign,
                          const TrafficIdentity& aircraft)
{
    // Without this an empty callsign would equal the empty coupled callsign of an option and match
    // whatever the aircraft is.
    if (callsign.empty()) {
        return false;
    }
    return std::any_of(options.begin(), options.end(),
                       [&](const StandOption& o) { return gf_matchesOption(callsign, aircraft, o); });
}

std::vector<StandOption>::const_iterator gf_findRealOptionAroundSlot(const std::vector<StandOption>& options,
                                                                     std::int32_t day, std::int32_t slot,
                                                                     const std::string& registration)
{
    // Answers a slot outside the day with "none found", where set() would throw.
    if (slot < 0 || slot > lf_lastSlot) {
        return options.end();
    }
    HalfHourSet around;
    around.set(static_cast<std::size_t>(slot));
    // The two edge cases keep the position within the set: slot 0 gives 47, 0 and 1, while a plain
    // slot - 1 would become a huge unsigned number and make set() throw.
    around.set(static_cast<std::size_t>(slot == 0 ? lf_lastSlot : slot - 1));
    around.set(static_cast<std::size_t>(slot == lf_lastSlot ? 0 : slot + 1));
    return std::find_if(options.begin(), options.end(), [&](const StandOption& o) {
        return o.id != 0 && o.day == day && !o.soft && o.reg == registration && (o.halfHours & around).any();
    });
}
