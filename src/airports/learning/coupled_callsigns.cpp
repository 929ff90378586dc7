/*
 * Builds a set of half hours around the key, then scans the options of the stands for the first
 * that shares a half hour with it and holds the aircraft's callsign in its pair. Both callsigns
 * are copied into the aircraft record; without a match the record stays unchanged.
 */
#include "airports/learning/coupled_callsigns.h"

#include "airports/files/stand_list.h"
#include "foundation/log.h"
#include "traffic/lists/ghosts.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

namespace {

// Half hours either side of the key: a heavy stays longer.
constexpr std::int32_t lf_windowHalfHours = 10;
constexpr std::int32_t lf_heavyWindowHalfHours = 14;
constexpr std::int32_t lf_heavyCategory = 3;
constexpr std::int32_t lf_lastSlotOfDay = g_halfHoursPerDay - 1;

}  // namespace

bool gf_searchForCoupledCsAroundThisTime(const WeekSlot& key, AircraftRecord& aircraft)
{
    HalfHourSet window;
    try {
        const std::int32_t w = aircraft.category == lf_heavyCategory ? lf_heavyWindowHalfHours : lf_windowHalfHours;
        // set() refuses a half hour past 47 with std::out_of_range.
        window.set(static_cast<std::size_t>(key.slot));
        // The ends are cut at 0 and 47: slot 40 gives 30 to 47, or 26 to 47 for a Heavy. A slot of
        // 50 would pass this loop as 40 to 47, so it is the set() above that refuses it.
        for (std::int32_t s = std::max(key.slot - w, 0); s <= std::min(key.slot + w, lf_lastSlotOfDay); ++s) {
            window.set(static_cast<std::size_t>(s));
        }
    } catch (const std::exception& e) {
        gf_logWarning(fmt::format("lf_searchForCoupledCsAroundThisTime {}", e.what()));
        return false;
    }
    const std::string c = gf_withoutGhostMark(aircraft.callsign);
    for (const Stand& stand : g_stands) {
        for (const StandOption& o : stand.options) {
            if (o.id != 0 && o.day == key.day && (o.halfHours & window).any() && o.airline == aircraft.airline &&
                !o.coupledCs.empty() && (c == o.cs || c == o.coupledCs)) {
                aircraft.learnCs = o.cs;
                aircraft.coupledCs = o.coupledCs;
                return true;
            }
        }
    }
    return false;
}
