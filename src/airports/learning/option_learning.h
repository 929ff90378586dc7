#pragma once
// Learning stand options from live aircraft. A real option is learned from an
// aircraft seen parked on a stand (arriving, created parked, leaving), a soft
// one from an aircraft given a guessed stand (soft_learning.h). Each option is
// one aircraft identity on one day with the half hours it stood there; the
// stand's sightings remember each aircraft's last sighting, so that leaving a
// few half hours after arriving fills the half hours between. Every true
// result is one learned change (learn_changes.h). Main-loop thread.

#include "foundation/time/week_slot.h"
#include "traffic/records/aircraft_record.h"

#include <cstdint>

// Learns that the aircraft stood on the stand at key. fill: fill the half
// hours since its last sighting (leaving); depart: it leaves the stand now,
// its sighting is forgotten. False, nothing counted, when no stand has the
// number, the aircraft lacks a registration or callsign, its option holds
// the half hour already or is archived (not learned), or on a failure (warned).
bool gf_addRealOption(std::int32_t standNumber, const AircraftRecord& aircraft, bool fill, const WeekSlot& key,
                      bool depart);
// The same for a soft option, with its own sightings, which are never
// forgotten; registration and callsign may be empty (an empty registration
// then extends only an option of the same airline and type).
bool gf_addSoftOption(std::int32_t standNumber, const AircraftRecord& aircraft, bool fill, const WeekSlot& key);
