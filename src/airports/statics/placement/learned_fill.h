#pragma once
// Filling the plan from the stands' learned options: the passes widen the fit
// half hour by half hour back from now, up to MAX_FIT, until the wanted number
// of stands is planned; the finds of the last offset are then thinned at
// random. Real options first, then soft ones. Main-loop thread.

#include "airports/statics/plan/static_plan.h"
#include "foundation/time/week_slot.h"

#include <cstdint>
#include <vector>

// Room of each list of finds.
inline constexpr std::size_t g_findsRoom = 512;

// count aircraft already count against wanted (plan entries, and in the
// adjustments kept and parked live aircraft). The real search, then, while
// short of wanted and with PARK_SOFT or PARK_FAKE, the soft one; each that
// reaches wanted keeps every find of its earlier offsets and as many of its
// last offset's finds, drawn at random, as are still wanted. The finds are
// appended to g_staticPlan as learned entries; nothing is sorted.
void gf_fillFromLearned(const WeekSlot& ws, std::int64_t wanted, std::int32_t count);

// The passes for offsets 0, 1, 2, ... up to MAX_FIT. True when the planned
// stands reached wanted: lastFinds holds the finds of the last offset,
// keptFinds those of the earlier ones; false with every find in keptFinds.
// Sets the fit reach (a real search: g_realFitReach, and g_softFitReach -1; a
// soft search: g_softFitReach) and the window's soft marker, and logs what it found.
bool gf_fitSearch(const WeekSlot& ws, bool soft, std::int64_t wanted, std::vector<StandCandidate>& lastFinds,
                  std::vector<StandCandidate>& keptFinds);

// Shuffles the finds (g_threadRng) and removes up to n from the end.
void gf_dropRandomFinds(std::int64_t n, std::vector<StandCandidate>& finds);
