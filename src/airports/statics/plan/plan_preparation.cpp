/*
 * Prepares a static parking plan by reading and logging the week slot, resetting the stand marks
 * and reserving the user's stands. The marks must be cleared before the reservations are made,
 * since clearing also removes those.
 */
#include "airports/statics/plan/plan_preparation.h"

#include "airports/files/stand_list.h"
#include "airports/park/park_airport_state.h"
#include "airports/stands/closest_stand_name.h"
#include "foundation/log.h"
#include "foundation/text/text_format.h"
#include "foundation/time/traffic_clock.h"

#include <fmt/format.h>

#include <string>

WeekSlot gf_logTrafficDay()
{
    const WeekSlot ws = gf_currentWeekSlot();
    gf_logLine(fmt::format("\n{} (utc) It is day {} ({}), {} hours", gf_clockText(), ws.day, gf_dayName(ws.day),
                           gf_halfHourHoursText(ws.slot)));
    return ws;
}

std::string gf_halfHourHoursText(std::int32_t n)
{
    // Half hour 13 gives 13 x 0.5 + 0.5 = 7, the middle of the span from 6.5 to 7.5 in this count.
    return gf_formatDecimal(static_cast<float>(n) * 0.5F + 0.5F);
}

void gf_clearStandMarks()
{
    for (Stand& stand : g_stands) {
        stand.planned = false;
        stand.reserved = false;
        stand.nearPlanned = false;
    }
}

void gf_reserveUserStands()
{
    // The main-loop thread's own reads of the reserved stand need no lock.
    const std::string reserved = g_reservedStand;
    if (!reserved.empty()) {
        // A name that matches no stand reserves nothing, without a warning.
        if (const auto it = gf_findStandById(reserved); it != g_stands.end()) {
            it->reserved = true;
        }
    }
    const std::string user = gf_userStandName();
    // When both names are the same the stand is reserved already, and the second search is spared.
    if (!user.empty() && user != reserved) {
        if (const auto it = gf_findStandById(user); it != g_stands.end()) {
            it->reserved = true;
        }
    }
}
