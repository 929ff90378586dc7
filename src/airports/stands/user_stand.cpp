#include "airports/stands/user_stand.h"

#include "airports/park/park_airport_list.h"
#include "airports/park/park_airport_state.h"
#include "airports/stands/closest_stand_name.h"
#include "simlink/user/user_aircraft.h"

#include <mutex>
#include <string>

void gf_rememberUserStand()
{
    if (!g_userGroundKnown) {
        return;
    }
    // Speed and position from one copy of the simulator's report, taken under its
    // lock: this thread must not read the main loop's copy while it is refreshed.
    const UserAircraftData user = gf_userAircraftCopy();
    if (user.groundSpeed > g_userStandingSpeedKt) {
        return;
    }
    // Held until the entry is changed and the file rewritten.
    const std::lock_guard lock(g_standsMutex);
    const std::string name = gf_closestStandNameLocked(gf_userPosition(user));
    if (name.empty() || g_parkAirports.empty()) {
        return;
    }
    ParkAirportEntry& first = g_parkAirports.front();
    if (first.icao != g_parkAirport.code || first.stand == name) {
        return;
    }
    first.stand = name;
    gf_writeParkAirportEntry();
}
