#include "traffic/records/held_stand.h"

void gf_releaseHeldStand(SimAircraft& aircraft)
{
    if (aircraft.standId == 0 || !aircraft.standHeld) {
        return;
    }
    aircraft.standHeld = false;
    // Hook (airports and parking): the first stand of g_stands whose number is
    // aircraft.standId is no longer taken (under g_standsMutex).
}
