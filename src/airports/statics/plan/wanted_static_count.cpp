/*
 * Turns the parking percentage settings and the stand count into a number of statics, then shares
 * that number and its percentage with the window before asking for the repaint.
 */
#include "airports/statics/plan/wanted_static_count.h"

#include "airports/files/stand_list.h"
#include "foundation/settings/settings_catalogue.h"
#include "window_state/main_window.h"

#include <algorithm>
#include <cmath>

std::int64_t gf_wantedStaticCount()
{
    const std::int32_t custom = g_parCustomParkingPercentage.value;
    const std::int64_t p = custom >= 0 ? custom : g_parParkingPercentage.value.load();
    const auto n = static_cast<std::int64_t>(g_stands.size());
    std::int64_t c = 0;
    if (n == 1 || (n <= g_smallAirportMaxStands && p < g_smallAirportPercentLimit)) {
        c = 1;
    } else {
        // 10 stands at p 25 give 2.5, rounded to 3.
        c = std::llround(static_cast<double>(p * n) / 100.0);
    }
    const std::int32_t maxPark = g_parCustomMaxPark.value;
    if (maxPark == g_parCustomMaxPark.defaultValue) {
        g_window.maxParkPercent = static_cast<std::int32_t>(p);
    } else {
        // With 40 stands, p 50 and a cap of 10, c falls from 20 to 10 and the window shows 25 per
        // cent.
        c = std::min<std::int64_t>(maxPark, c);
        g_window.maxParkPercent =
            n > 0 ? static_cast<std::int32_t>(std::llround(static_cast<double>(c * 100) / static_cast<double>(n))) : 0;
    }
    g_window.maxPark = static_cast<std::int32_t>(c);
    gf_repaintArea(WindowArea::ParkPanel);
    return c;
}
