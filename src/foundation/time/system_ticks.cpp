/*
 * Turns moments of the program's clock into whole ticks, cutting toward zero: 250 ns becomes 2
 * ticks.
 */
#include "foundation/time/system_ticks.h"

#include <chrono>

std::int64_t gf_systemTicks(SystemTime moment)
{
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, g_systemTicksPerSecond>>;
    return std::chrono::duration_cast<Ticks>(moment.time_since_epoch()).count();
}

std::int64_t gf_systemTicksNow()
{
    return gf_systemTicks(gf_systemNow());
}
