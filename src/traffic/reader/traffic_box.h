#pragma once
// The query box of live traffic around the user: a latitude band of the
// lateral range at 111.2 km per degree, and a longitude band as wide as the
// range along the great circle through the user.

#include "foundation/geo.h"

struct RtBox;

// Keeps a query box around centre the right way round: at a pole the band
// takes every longitude; across the 180th meridian the box is cut at it on the
// centre's side, so left never exceeds right and top and bottom stay within
// the globe.
void gf_clampQueryBox(RtBox& box, const LatLon& centre);

// Recomputes the traffic client's live box from g_userSnapshot (main-loop or
// start-up thread); nothing while the user is not placed yet, or when neither
// the position (by 0.00015 degree) nor the range changed.
void gf_updateTrafficBox();
