#include "traffic/motion/travel_ticks.h"

#include "traffic/motion/motion_constants.h"

#include <cmath>

std::int32_t gf_travelTicks(double nm, double kt)
{
    if (!(nm > 0)) {
        return 0;
    }
    const double ticks = nm * g_ticksPerHour / kt;
    // Without a speed (also not a number) the leg never ends: the longest time is the nearest.
    if (!(ticks >= 0 && ticks < g_longestTravelTicks)) {
        return g_longestTravelTicks;
    }
    return static_cast<std::int32_t>(std::lround(ticks));
}
