/*
 * Counts both slots in half hours from Monday 00:00 and takes their difference modulo one week.
 */
#include "foundation/time/week_slot_age.h"

namespace {

std::int32_t lf_weekIndex(const WeekSlot& w)
{
    return (w.day - 1) * g_halfHoursPerDay + w.slot;
}

}  // namespace

std::int32_t gf_halfHoursAgo(const WeekSlot& now, const WeekSlot& slot)
{
    const std::int32_t back = (lf_weekIndex(now) - lf_weekIndex(slot)) % g_halfHoursPerWeek;
    // Now Monday slot 2, slot Sunday 46: 2 - 334 = -332, plus 336 is 4.
    return back < 0 ? back + g_halfHoursPerWeek : back;
}
