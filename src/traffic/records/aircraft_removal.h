#pragma once
// Starting the removal of an aircraft, live or static (main-loop thread; the
// exit thread once the main loop has ended). The record is never erased at
// once: it is marked as being removed and its object id queued; it goes when
// the simulator reports the object removed, or at the end of the tick when it
// never reached the simulator. A creation still waiting for the simulator is
// withdrawn with it; one already sent has its object removed as soon as the
// simulator reports it.

#include "traffic/records/sim_aircraft.h"

void gf_removeAiAircraft(SimAircraft& aircraft);

// Takes the creation of the aircraft out of the queues that wait for the
// simulator, by its key: a live aircraft's requested id and its create
// request, or a static's create request. False when none of them holds it
// (its request has gone to the simulator, or none was made). The record is
// left to the caller.
bool gf_withdrawWaitingCreation(const SimAircraft& aircraft);
