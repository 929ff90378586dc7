#pragma once
// What a live aircraft takes from its type: the category, whether its class is
// switched on, the half span and the category's motion values.

#include "traffic/records/aircraft_record.h"

#include <cstdint>

// Categories 1 to 3 always; light aircraft, high-performance aircraft and
// rotorcraft only while their settings (LIGHT_AIRCRAFT, HIGH_PERF_AIRCRAFT,
// HELICOPTERS) are on; anything else never.
bool gf_categoryAllowed(std::int32_t category);
// The category and its turn rate (also the working copy), climb step and taxi speed.
void gf_setCategoryMotion(AircraftRecord& record, std::int32_t category);
// After the type changed: the category, half span, ticks and jittered pitches
// of the new type, and its category's motion values, as a new record would get them.
void gf_takeTypeValues(AircraftRecord& record);
