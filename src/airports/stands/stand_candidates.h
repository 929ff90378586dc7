#pragma once
// The stand guessed for an aircraft that left or vanished near the park
// airport without a known stand (soft learning): chosen by the stand's class
// (helicopter, ramp, gate, cargo), how well the aircraft's size fits it, the
// learned options that match the aircraft, and whether it is free at the
// half hour. Main-loop thread.

#include "airports/files/stand.h"
#include "foundation/time/week_slot.h"
#include "traffic/records/aircraft_record.h"

#include <cstddef>
#include <vector>

// Airports with at most this many stands try the next half hour when no stand is free.
inline constexpr std::size_t g_smallAirportStands = 10;
// Percent chance that a large aircraft at an airport whose code does not begin
// with "K" tries the ramp stands before the gates.
inline constexpr unsigned g_rampFirstPercent = 10;

// The passes for the aircraft's kind run in order until one finds candidates
// (a stand of the pass's class that passes its fit and free-at-key tests, and
// whose size rank is no worse and whose match is no worse than the pass's best
// so far). Of the candidates, those with the highest match and then the
// smallest size rank are the best; one of them is drawn with g_threadRng.
// Without a candidate, with soft set and at most 10 stands, the search runs
// once more for the half hour after key (soft off). g_stands.end() when none.
std::vector<Stand>::iterator gf_standCandidates(const WeekSlot& key, const AircraftRecord& aircraft, bool soft);
