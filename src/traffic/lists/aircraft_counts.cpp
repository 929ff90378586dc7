/*
 * Gathers the counts of unparked live aircraft, parked live aircraft and parked statics and hands
 * them to the window in one call.
 */
#include "traffic/lists/aircraft_counts.h"

#include "airports/parked/parked_counts.h"
#include "window_state/main_window.h"
#include "window_state/window_display.h"
#include "traffic/tick/traffic_state.h"

#include <algorithm>
#include <cstdint>

void gf_updateAircraftCounts()
{
    // With their mean parking hours.
    const std::int32_t parkedLive = gf_countParkedLive(true);
    const std::int32_t parkedStatic = gf_countStatics(true);
    const auto live = std::count_if(g_liveAircraft.begin(), g_liveAircraft.end(), [](const AiAircraft& a) {
        // Parked aircraft are left out here, as parkedLive carries them separately.
        return a.simStatus == SimStatus::inSim && a.motionState != MotionState::parked;
    });
    gf_showAircraftCounts(static_cast<std::int32_t>(live), parkedLive, parkedStatic);
}
