#pragma once
// How log lines and Callsign2ObjectId.txt name an aircraft's stand.

#include "traffic/records/sim_aircraft.h"

#include <cstdint>
#include <string>

// "sid==0?" without a stand; else the id text of the park airport's stand with
// that number, or "unknown" when no stand has it.
std::string gf_standLabel(const SimAircraft& aircraft);
// The same for a stand number.
std::string gf_standLabelOf(std::int32_t standNumber);
