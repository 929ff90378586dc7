#pragma once
// The park-airport list in the order of its distance from the user, so that
// its first entry is the candidate while the user is in the air. Main-loop
// thread.

#include "foundation/geo.h"

// The user position at which the list was last re-sorted; (0, 0) at program
// start. It survives restarts, so a restart at the same spot sorts nothing.
extern LatLon g_lastSortPosition;

// When the list is not empty and the position differs from g_lastSortPosition
// (exactly): the position is stored, and, only while DESTINATION is empty,
// every entry's distance is measured from it and the list sorted by distance,
// nearest first (entries at equal distance keep their order). With a
// DESTINATION the list keeps its order, the destination first. Takes the
// stand lock for the change.
void gf_sortParkAirportsFrom(const LatLon& position);

// In the air with a DESTINATION that the airport list knows: the destination
// becomes the first entry, the candidate (a listed entry moves unchanged, an
// unlisted one goes in front without a stand). Only the list in memory
// changes, never its file. On the ground it changes nothing: there the first
// entry is the airport the user stands at, with the user's and the reserved
// stand (gf_putParkAirportFirstOnGround). Takes the stand lock for the change.
void gf_putDestinationFirstInAir();

// On the ground at the park airport with a DESTINATION: the park airport's
// first entry becomes the first again, unchanged. The air put the destination
// in front, and with a DESTINATION no distance sort brings back the airport
// the user returned to, whose entry keeps the user's and the reserved stand.
// An unlisted park airport adds nothing. Only the list in memory changes,
// never its file. Takes the stand lock for the change.
void gf_putParkAirportFirstOnGround();
