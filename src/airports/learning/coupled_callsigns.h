#pragma once
// Coupled callsigns: an aircraft flies under one callsign on the way in and
// another on the way out. A learned option records both; a live aircraft
// whose callsign matches such a pair around the current time takes the pair
// over, so that it is learned and recognised under both. Main-loop thread.

#include "foundation/time/week_slot.h"
#include "traffic/records/aircraft_record.h"

// Looks, once per aircraft, through the stands' options of the key's day
// within 10 half hours of key (14 for a Heavy; the day's edges are not
// crossed) for one of the aircraft's airline with a coupled callsign where the
// aircraft's callsign (without one trailing "_") is one of the pair: the
// aircraft's learnCs and coupledCs become the option's pair. True when one
// was found.
bool gf_searchForCoupledCsAroundThisTime(const WeekSlot& key, AircraftRecord& aircraft);
