/*
 * Reorders g_parkAirports on each tick that has a usable position, before the tick compares the
 * front entry with the park airport or chooses from it. The distance sort runs first; then
 * g_userOnGround lets at most one of the two move-to-front steps act. Both steps need a
 * DESTINATION, while the sort needs none, so the two orderings do not undo each other.
 */
#include "airports/lifecycle/park_list_sort.h"

#include "airports/airport_list.h"
#include "airports/park/park_airport_list.h"
#include "airports/park/park_airport_state.h"
#include "foundation/settings/settings_catalogue.h"
#include "simlink/user/user_aircraft.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>

LatLon g_lastSortPosition{0.0, 0.0};

void gf_sortParkAirportsFrom(const LatLon& position)
{
    if (g_parkAirports.empty() || (position.lat == g_lastSortPosition.lat && position.lon == g_lastSortPosition.lon)) {
        return;
    }
    // Stored even when a DESTINATION prevents the sort, so after DESTINATION is cleared the list
    // is sorted only once the position changes.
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

void gf_putDestinationFirstInAir()
{
    if (g_userOnGround) {
        return;
    }
    const std::string code = g_parDestination.valueCopy();
    if (code.empty()) {
        return;
    }
    {
        // The block ends the lock before the airport list is searched, and the insertion below
        // locks again because the mutex is not recursive.
        const std::lock_guard lock(g_standsMutex);
        const auto listed = std::find_if(g_parkAirports.begin(), g_parkAirports.end(),
                                         [&](const ParkAirportEntry& e) { return e.icao == code; });
        if (listed != g_parkAirports.end()) {
            // Splicing relinks the node, so stand and distance stay: A, B, C with destination C
            // becomes C, A, B.
            g_parkAirports.splice(g_parkAirports.begin(), g_parkAirports, listed);
            return;
        }
    }
    // The airport list is searched only while the destination is missing from the park-airport list.
    if (const std::optional<AirportInfo> airport = gf_findAirport(code)) {
        const std::lock_guard lock(g_standsMutex);
        g_parkAirports.push_front({airport->code, "", airport->lat, airport->lon, 0.0});
    }
}

void gf_putParkAirportFirstOnGround()
{
    if (!g_userOnGround || g_parDestination.valueCopy().empty()) {
        return;
    }
    const std::lock_guard lock(g_standsMutex);
    if (g_parkAirport.code.empty()) {
        return;
    }
    // The first entry of the park airport: the one its load keeps the user's stand in.
    const auto listed = std::find_if(g_parkAirports.begin(), g_parkAirports.end(),
                                     [&](const ParkAirportEntry& e) { return e.icao == g_parkAirport.code; });
    // An end iterator must not be spliced.
    if (listed != g_parkAirports.end() && listed != g_parkAirports.begin()) {
        g_parkAirports.splice(g_parkAirports.begin(), g_parkAirports, listed);
    }
}
