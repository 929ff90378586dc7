/*
 * Queues one nav light value, 1 or 0, for the static aircraft in the simulator and for the live
 * ones parked there.
 */
#include "traffic/lists/parked_nav_lights.h"

#include "simlink/connection/sim_queues.h"
#include "traffic/tick/traffic_state.h"

void gf_setParkedNavLights(bool on)
{
    const std::int32_t value = on ? 1 : 0;
    for (const SimAircraft& s : g_staticAircraft) {
        if (s.simStatus == SimStatus::inSim) {
            gf_queueNavLights(s.objectId, value);
        }
    }
    for (const AiAircraft& a : g_liveAircraft) {
        // Live aircraft that are not parked get no request.
        if (a.simStatus == SimStatus::inSim && a.motionState == MotionState::parked) {
            gf_queueNavLights(a.objectId, value);
        }
    }
}
