#include "airports/lifecycle/park_list_sort.h"

#include "airports/park/park_airport_list.h"
#include "airports/park/park_airport_state.h"
#include "foundation/settings/settings_catalogue.h"

#include <mutex>

LatLon g_lastSortPosition{0.0, 0.0};

void gf_sortParkAirportsFrom(const LatLon& position)
{
    if (g_parkAirports.empty() || (position.lat == g_lastSortPosition.lat && position.lon == g_lastSortPosition.lon)) {
        return;
    }
    g_lastSortPosition = position;
    if (!g_parDestination.valueCopy().empty()) {
        return;
    }
    const std::lock_guard lock(g_standsMutex);
    for (ParkAirportEntry& entry : g_parkAirports) {
        entry.distanceNm = gf_distanceNm(position, LatLon{entry.lat, entry.lon});
    }
    // std::list::sort is stable.
    g_parkAirports.sort(
        [](const ParkAirportEntry& a, const ParkAirportEntry& b) { return a.distanceNm < b.distanceNm; });
}
