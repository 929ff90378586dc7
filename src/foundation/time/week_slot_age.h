#pragma once
// How long ago a week slot was, seen from another: the week is a circle, so
// every slot lies between 0 and 335 half hours back. Unlike "later than"
// (which has no beginning: Monday is later than Sunday, which is later than
// Saturday, ...), this is a number, and sorting by it is well defined.

#include "foundation/time/week_slot.h"

#include <cstdint>

// The half hours from slot forward to now, 0 to 335 (0: the same half hour).
std::int32_t gf_halfHoursAgo(const WeekSlot& now, const WeekSlot& slot);
