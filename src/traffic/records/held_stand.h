#pragma once
// The stand an aircraft holds. An aircraft keeps standId after leaving its
// stand (its log lines name it), so only the holder may free the stand: code
// that marks a stand taken for an aircraft sets its standHeld, code that
// releases it clears the flag through here.

#include "traffic/records/sim_aircraft.h"

// Frees the aircraft's stand when it holds it; nothing otherwise.
void gf_releaseHeldStand(SimAircraft& aircraft);
