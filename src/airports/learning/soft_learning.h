#pragma once
// Soft learning: an aircraft that takes off, or is lost, near the park airport
// without ever having been given a stand is taken to have stood on a guessed
// stand, and a soft option is learned there. Main-loop thread.

#include "foundation/time/week_slot.h"
#include "traffic/records/ai_aircraft.h"
#include "traffic/records/aircraft_record.h"

#include <cstdint>

// How near the park airport an aircraft must be for soft learning (nautical miles, inclusive).
inline constexpr double g_softLearningReachNm = 5.0;

// With LEARN_SOFT on, soft learning allowed at a set park airport, the
// aircraft within reach of it and on no stand, at the traffic clock's current
// half hour: a stand already holding its soft sighting is extended; otherwise,
// past the park-slot guard and unless a real option around the half hour
// already knows its registration, a guessed stand learns a soft option.
void gf_learnSoftOption(const AiAircraft& aircraft);
// The last step of soft learning, on the guessed stand: learns the soft
// option; when nothing was learned the aircraft's park slot, stored by the
// guard, is dropped again. Returns whether something was learned.
bool gf_learnSoftOnStand(std::int32_t standNumber, const AircraftRecord& aircraft, const WeekSlot& key);
