/*
 * Keeps the last slot of each aircraft in an unordered list that is searched from the front.
 * Storing and guarding look the key up before they append, which keeps it to one entry per
 * aircraft. The guard also records the slot when it lets an aircraft through.
 */
#include "airports/learning/park_slots.h"

#include <algorithm>

std::vector<AircraftParkSlot> g_aircraftParkSlots;

namespace {

// Half hours after the last one within which an aircraft is not learned again.
constexpr std::int32_t lf_guardHalfHours = 2;

std::vector<AircraftParkSlot>::iterator lf_find(std::int32_t aircraftKey)
{
    return std::find_if(g_aircraftParkSlots.begin(), g_aircraftParkSlots.end(),
                        [aircraftKey](const AircraftParkSlot& e) { return e.aircraftKey == aircraftKey; });
}

}  // namespace

void gf_storeParkSlot(std::int32_t aircraftKey, std::int32_t slot)
{
    const auto entry = lf_find(aircraftKey);
    if (entry == g_aircraftParkSlots.end()) {
        g_aircraftParkSlots.push_back({aircraftKey, slot});
    } else {
        entry->slot = slot;
    }
}

bool gf_dropParkSlot(std::int32_t aircraftKey)
{
    const auto entry = lf_find(aircraftKey);
    if (entry == g_aircraftParkSlots.end()) {
        return false;
    }
    *entry = g_aircraftParkSlots.back();
    // Must follow the copy, which still reads the last entry; when the dropped entry is itself the
    // last, it is merely copied onto itself.
    g_aircraftParkSlots.pop_back();
    return true;
}

bool gf_checkParkSlotGuard(const WeekSlot& key, std::int32_t aircraftKey, bool force)
{
    const auto entry = lf_find(aircraftKey);
    if (entry == g_aircraftParkSlots.end()) {
        g_aircraftParkSlots.push_back({aircraftKey, key.slot});
        return true;
    }
    // The remainder of a negative number is negative in C++, hence the added day: stored 47 and
    // key 1 give -46, then 2, which is still guarded.
    const std::int32_t since = ((key.slot - entry->slot) % g_halfHoursPerDay + g_halfHoursPerDay) % g_halfHoursPerDay;
    // A refusal leaves the stored slot alone, so repeated calls do not prolong the guard.
    if (!force && since <= lf_guardHalfHours) {
        return false;
    }
    entry->slot = key.slot;
    return true;
}
