#pragma once
// The park airport's life, re-evaluated every 16 seconds from the user's
// position (and once at the start of the run): on the ground the nearest
// airport with a parking file is chosen and kept however far the user taxies;
// in the air the first entry of the park-airport list (with DESTINATION set,
// the destination), once within AIRPORT_RANGE and at most AIRPORT_HEIGHT
// above ground, and it is left when it is out of sight or another list entry
// is at least as near. A chosen airport's file is loaded by the next tick (the
// live identities of the traffic are collected and its parked traffic fetched
// meanwhile for the static plan), at once at the start of the run on the
// ground, after the traffic reader's answer on the parked traffic. Main-loop thread.

#include "foundation/geo.h"

// Nautical miles within which a user on the ground is at an airport (the airport list's reach).
inline constexpr double g_groundAirportReachNm = 5.0;

// One evaluation. loadNow (the run's start only): an airport found on the
// ground is loaded in this call, unless an exit or stop comes while it waits
// for the parked traffic (gf_waitForParkedTrafficAnswer). An error raised
// while an airport's file is looked for or loaded is shown as the status
// (logged), and the airport is not chosen or is left: it never ends the main
// loop. What the first plan raises after a load, RealTraffic's refusal of the
// parked traffic (system errors 400 and 403) among it, leaves the call for the
// thread's handler, which ends the program: at the run start as later.
void gf_parkAirportTick(bool loadNow);
