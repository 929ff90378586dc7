#pragma once
// Whether the aircraft of a learned option is already represented at the park
// airport, so that the option gives no static in this plan. Main-loop thread.

#include "airports/files/stand.h"
#include "airports/files/stand_option.h"
#include "airports/statics/plan/static_plan.h"

#include <vector>

// The plan already holds the option's aircraft (by callsign, coupled callsign or registration).
bool gf_optionInPlan(const StandOption& option);

// The option's aircraft (an empty callsign or registration names none) is
// represented when it is
// - found already in this plan: a find of an earlier offset (keptFinds) or of
//   this one (finds), by callsign or registration;
// - flying live: its callsign or coupled callsign, or either followed by "_",
//   among the seen live callsigns;
// - in the plan (gf_optionInPlan);
// - parked live: an entry of the parked live list has one of its callsigns;
// - standing as a static in the simulator: a parked-traffic static anywhere,
//   or a learned static on another stand, named after one of its callsigns
//   followed by "*" or with its registration. (A learned static on this
//   stand is the option's own, which the plan's adjustments keep.)
bool gf_optionRepresented(const StandOption& option, const Stand& stand, const std::vector<StandCandidate>& finds,
                          const std::vector<StandCandidate>& keptFinds);
