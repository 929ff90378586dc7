#pragma once
// The numbers of parked aircraft and their mean time on the stand, for the
// window's park panel. Main-loop thread.

#include <cstdint>

// The mean time parked in hours of aircraft parked sumHalfHours half hours in
// all: sum / (2 count) + 0.5 (each counts from the middle of its half hour);
// 0 for no aircraft.
float gf_meanParkedHours(std::int64_t sumHalfHours, std::int32_t count);
// The static aircraft in the simulator or being removed. With showMean, and
// WEEK off, the window's mean static hours become theirs (from their parked
// slots to the traffic clock's half hour).
std::int32_t gf_countStatics(bool showMean);
// The live aircraft parked in the simulator. With showMean the window's mean
// live parked hours become theirs.
std::int32_t gf_countParkedLive(bool showMean);
