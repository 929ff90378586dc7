#pragma once
// The steps every static parking plan begins with: the day line of the log,
// the stand marks of the last plan cleared, and the stands kept free for the
// user's aircraft. Main-loop thread.

#include "foundation/time/week_slot.h"

#include <cstdint>
#include <string>

// Logs "\n{clock} (utc) It is day {n} ({name}), {h} hours" (h: the middle of the
// half hour, slot x 0.5 + 0.5) and returns the traffic clock's week slot.
WeekSlot gf_logTrafficDay();
// The hours of n half hours counted to the middle of the last one, n x 0.5 + 0.5,
// with one decimal only when it has a fraction: 0 gives "0.5", 47 gives "24".
std::string gf_halfHourHoursText(std::int32_t n);
// Every stand: planned, reserved and nearPlanned off.
void gf_clearStandMarks();
// The reserved stand (g_reservedStand) is reserved, and so is the stand the
// user's aircraft stands on, when there is one.
void gf_reserveUserStands();
