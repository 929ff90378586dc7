#pragma once
// The system time in 100-nanosecond ticks, the unit in which aircraft records
// keep moments such as the time an aircraft was put on its stand. Only
// differences of two such values mean anything. Comes from the program's
// clock, so tests set it with gf_setTestClock.

#include "foundation/time/clock.h"

#include <cstdint>

inline constexpr std::int64_t g_systemTicksPerSecond = 10'000'000;
inline constexpr std::int64_t g_systemTicksPerMinute = 60 * g_systemTicksPerSecond;

// The moment in 100-ns ticks since 1970.
std::int64_t gf_systemTicks(SystemTime moment);
// gf_systemTicks of gf_systemNow().
std::int64_t gf_systemTicksNow();
