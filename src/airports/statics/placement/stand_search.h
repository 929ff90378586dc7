#pragma once
// One pass of the learned fill: every stand still free gets at most one of
// its learned options that fits the half hour searched, unless the option's
// aircraft is already represented (flying live, planned, parked or standing
// as a static). Main-loop thread.

#include "airports/statics/plan/static_plan.h"
#include "foundation/time/week_slot.h"

#include <cstdint>
#include <vector>

// Room for the ids of the options of one stand that pass.
inline constexpr std::size_t g_passingOptionsRoom = 256;

// The stands planned by now.
std::int32_t gf_countPlannedStands();

// The pass at offset half hours before ws, over real (soft false) or soft
// options. Each stand not reserved nor planned: its passing options (enabled,
// of the pass's kind, of the key's day or any day with WEEK, holding the key's
// half hour, heli stands only with HELICOPTERS, the stand not nearPlanned, no
// static on a neighbour touching wings) give one choice: the option of the
// static standing there, else one drawn at random. A chosen option whose
// aircraft is represented is disabled (id 0) and the stand gets nothing in this
// pass; otherwise the find is appended to finds and the stand marked planned.
// An exception ends the pass (warned); the finds made stay.
void gf_searchStands(const WeekSlot& ws, bool soft, std::int32_t offset, std::vector<StandCandidate>& finds,
                     const std::vector<StandCandidate>& keptFinds);
