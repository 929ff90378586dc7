#pragma once
// Whether the static aircraft standing at the park airport still fit the new
// plan of an adjustment: each either stays (a stayer, its plan entry dropped,
// so that no second static is made) or is listed for removal, and the plan
// entry that replaces it stays. Main-loop thread.

#include "airports/statics/plan/static_plan.h"
#include "foundation/time/week_slot.h"
#include "traffic/records/sim_aircraft.h"

// The plan entry was parked later than the static: its time (offset half
// hours before now) is later than the static's parked slot; in the same half
// hour the static wins.
bool gf_entryLaterThanStatic(const StaticPlanEntry& e, const SimAircraft& s, const WeekSlot& now);

// One static in the simulator against the plan after the parked-traffic pass.
// A parked-traffic static whose aircraft flies live, or whose aircraft the
// plan places on another stand or not at all, is set being removed and listed;
// one the plan places on its own stand stays and its entry is dropped. A
// learned static (not with dropLearned) against the first entry on its stand
// or of its name: removed when the entry is another aircraft parked later,
// else the entry is dropped (the static is reviewed later).
void gf_checkStaticAgainstParkedTraffic(bool dropLearned, SimAircraft& s, const WeekSlot& now);

// A learned static in the simulator against the plan: listed for removal when
// its aircraft flies live; else against the first entry on its stand (it stays
// and the entry goes when the entry is its aircraft or not parked later; else
// it goes), else against the first entry on a neighbour that touches wings
// with it (the later of the two stays), else it stays while an option of its
// stand still fits within the plan's fit reach. Its SimStatus is not changed.
void gf_reviewLearnedStatic(const SimAircraft& s, const WeekSlot& now);

// The first entry on the neighbour stand whose half span and the static's (h,
// nautical miles) exceed the distance between the two stands collides: the
// later of the two stays. True when one was found.
bool gf_resolveNeighbourEntry(const SimAircraft& s, double h, std::int32_t neighbour, const WeekSlot& now);

// Reviews every learned static in the simulator in list order, sorts the
// stayers latest parked first and marks those that leave: a stayer named
// after the callsign of an option of today that has a coupled callsign
// leaves when that option has no bit in the next half hour (across midnight:
// when its stand has no option of the same airline and type for tomorrow's
// first half hour).
void gf_reviewLearnedStatics(const WeekSlot& now);
