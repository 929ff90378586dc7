// The landing roll: spoilers and reversers stay out until 90 kt, then go in;
// turning off the runway ends the roll with the taxi settings.

#include "foundation/geo.h"
#include "liveries/aircraft_types.h"
#include "simlink/connection/ai_controls.h"
#include "simlink/connection/sim_queues.h"
#include "traffic/motion/motion_angles.h"
#include "traffic/motion/motion_constants.h"
#include "traffic/records/ai_aircraft.h"

#include <cmath>

namespace {

constexpr AiLights lf_taxiLights{1, 1, 0, 1, 0, 1, 1};
constexpr std::int32_t lf_rollOutFlaps = 1;

}  // namespace

void AiAircraft::landingRollStep()
{
    const bool onRunway = std::abs(gf_turnRad(touchdownHeading, heading)) < g_offRunwayDeg * g_degToRad;
    if (onRunway) {
        if (stream[0].groundSpeed > g_rollOutKt) {
            return;
        }
        setSpoilers(false);
        if (category != g_categoryLight) {
            gf_setAiControls(objectId, AiControls{});
        }
        setFlaps(lf_rollOutFlaps);
        return;
    }
    setFlaps(0);
    landingRoll = false;
    touchdownHeading = 0;
    setThrottle(isRotorcraft() ? g_throttleFull : g_throttleIdle);
    setSpoilers(false);
    if (category != g_categoryLight) {
        gf_setAiControls(objectId, AiControls{});
    }
    gf_queueLights(objectId, lf_taxiLights);
}
