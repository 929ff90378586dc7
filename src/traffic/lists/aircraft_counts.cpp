#include "traffic/lists/aircraft_counts.h"

#include "shell/window/main_window.h"
#include "shell/window/window_display.h"
#include "traffic/tick/traffic_state.h"

#include <algorithm>
#include <cstdint>

void gf_updateAircraftCounts()
{
    // Hook (airports and parking): parkedLive := gf_countParkedLive(true) and
    // parkedStatic := gf_countStatics(true), with their mean parking hours; until
    // then the window keeps the parked counts it shows.
    const std::int32_t parkedLive = g_window.parkedLiveCount;
    const std::int32_t parkedStatic = g_window.parkedStaticCount;
    const auto live = std::count_if(g_liveAircraft.begin(), g_liveAircraft.end(), [](const AiAircraft& a) {
        return a.simStatus == SimStatus::inSim && a.motionState != MotionState::parked;
    });
    gf_showAircraftCounts(static_cast<std::int32_t>(live), parkedLive, parkedStatic);
}
