#pragma once
// The half hour at which each live aircraft was last learned or parked on a
// stand, at most one entry per aircraft. Live traffic stores it when an
// aircraft parks, is created parked or leaves a stand and a real option was
// learned; soft learning guards with it against learning one aircraft twice
// within an hour. Emptied at the traffic reset. Main-loop thread.

#include "foundation/time/week_slot.h"

#include <cstdint>
#include <vector>

struct AircraftParkSlot {
    std::int32_t aircraftKey = 0;  // hex id
    std::int32_t slot = 0;         // half hour 0 to 47
};

extern std::vector<AircraftParkSlot> g_aircraftParkSlots;

// The aircraft's entry gets the slot; one is appended when it has none.
void gf_storeParkSlot(std::int32_t aircraftKey, std::int32_t slot);
// Removes the aircraft's entry (the last entry takes its place); false when it has none.
bool gf_dropParkSlot(std::int32_t aircraftKey);
// The guard: an aircraft without an entry gets one with the key's slot, true.
// With one, false (the entry unchanged) unless force when the key's slot lies
// 0 to 2 half hours after the stored one (modulo a day; days are not
// compared); otherwise the entry gets the key's slot, true.
bool gf_checkParkSlotGuard(const WeekSlot& key, std::int32_t aircraftKey, bool force);
