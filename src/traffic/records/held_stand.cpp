#include "traffic/records/held_stand.h"

#include "airports/files/stand_list.h"

void gf_releaseHeldStand(SimAircraft& aircraft)
{
    if (aircraft.standId == 0 || !aircraft.standHeld) {
        return;
    }
    aircraft.standHeld = false;
    // The taken mark is the main-loop thread's (the exit's after the main loop ended): no lock.
    gf_markStandFree(aircraft.standId);
}
