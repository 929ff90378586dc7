#pragma once
// Static aircraft made from the plan, one at a time: named, keyed, given a
// livery and their parking time, and queued for creation. The traffic tick
// calls it every 0.5 s when no live creation waits. Main-loop thread.

#include "airports/statics/plan/static_plan.h"
#include "foundation/time/week_slot.h"

#include <cstdint>
#include <string>

// Makes the static of the plan's last entry, which leaves the plan whatever
// comes of it; nothing at all while the park airport has no stands. The entry
// is dropped when a live aircraft taxiing to or parked on its stand or a
// neighbour is there, when its stand is unknown (warned), when a static of its
// name is already there or on its way, and when no livery fits.
void gf_createNextStatic();

// The static's name: cs (useCs) or coupledCs without its trailing "_", and "*"
// unless it ends in one already.
std::string gf_staticName(const StaticPlanEntry& entry);

// n half hours before now on the week's circle (any n of 0 or more).
WeekSlot gf_halfHoursBackOnWeek(const WeekSlot& now, std::int32_t n);
