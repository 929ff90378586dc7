#pragma once
// How far back in half hours the last static parking plan searched for
// options that fit, and whether a parked static still fits an option of its
// stand within that reach. Main-loop thread.

#include "foundation/time/week_slot.h"
#include "traffic/records/traffic_identity.h"

#include <cstdint>

// The last half-hour offset the real fit search of the static plan reached,
// and that of its soft search (-1 after a real one). The plan sets them.
extern std::int32_t g_realFitReach;
extern std::int32_t g_softFitReach;

// Whether the stand with this number still has an enabled option of the
// aircraft's airline and type within the fit reach (the larger of the two, at
// most 47 half hours) back from key, reaching into the previous day's last
// half hours when the reach goes past midnight. False when no stand has the number.
bool gf_optionWithinFitReach(const WeekSlot& key, std::int32_t standNumber, const TrafficIdentity& aircraft);
