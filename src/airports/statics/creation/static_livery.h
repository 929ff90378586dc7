#pragma once
// The livery of a new static aircraft: the one place where static creation
// asks the livery matching. Main-loop thread.

#include "airports/files/stand.h"
#include "traffic/records/sim_aircraft.h"

// Sets the static's liveryTitle for an aircraft planned on the stand (its
// cargo mark and id count); false when no livery fits: the static is not made.
bool gf_matchStaticLivery(SimAircraft& aircraft, const Stand& stand);

// Tests: the matching to use instead; nullptr gives back the program's own.
using StaticLiveryMatcher = bool (*)(SimAircraft& aircraft, const Stand& stand);
void gf_setStaticLiveryMatcherForTest(StaticLiveryMatcher matcher);
