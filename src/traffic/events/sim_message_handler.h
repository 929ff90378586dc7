#pragma once
// The main loop's handling of what the simulator (and the traffic reader)
// reported: every queued message applied to the live or static list in the
// order of posting, then one step of the post-creation schedule. Main-loop
// thread: at the start of every traffic tick and every cycle while no flight runs.

#include "simlink/connection/sim_messages.h"

// Static attitudes the simulator may report (feet; radians, negative nose up);
// a pitch outside (-1, 2.5] degrees becomes 0.7 degree.
inline constexpr double g_staticCgMinFt = 1.0;
inline constexpr double g_staticCgMaxFt = 35.0;
inline constexpr double g_staticPitchLowRad = -0.017453292519943295;
inline constexpr double g_staticPitchHighRad = 0.04363323129985824;
inline constexpr double g_staticPitchStandInRad = 0.012217304763960306;

// The drain: under g_simMessagesMutex from start to end (nothing inside posts).
void gf_handleSimMessages();
// One message by its kind.
void gf_handleSimMessage(const SimMessage& message);
