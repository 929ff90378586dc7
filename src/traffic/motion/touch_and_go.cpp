// A touch and go: airborne points during the landing roll. The aircraft rolls for
// take-off again, with its spoilers in and its reversers off, and the next ground
// segments run the take-off roll's throttle and its start test.

#include "liveries/aircraft_types.h"
#include "simlink/connection/ai_controls.h"
#include "traffic/motion/motion_constants.h"
#include "traffic/records/ai_aircraft.h"

void AiAircraft::startTouchAndGo()
{
    setMotionState(MotionState::taxi);
    // The touchdown put the spoilers handle out and the levers to full (or reverse):
    // a go-around needs both back before its throttle is set.
    if (category != g_categoryLight) {
        gf_setAiControls(objectId, AiControls{});
    }
    rollForTakeoff(g_throttleClimb);
}
