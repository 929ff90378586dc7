#pragma once
// Tests on learned stand options that the stand choice, the static parking
// plan and its adjustments share. No side effects but a warning.

#include "airports/files/stand_option.h"
#include "traffic/records/traffic_identity.h"

#include <cstdint>
#include <string>
#include <vector>

// The first two strings of two records, airline and type, are equal: an
// option and an aircraft identity, two options, an option and a static.
template <class A, class B>
bool gf_sameAirlineAndType(const A& a, const B& b)
{
    return a.airline == b.airline && a.type == b.type;
}

// The option is enabled (id not 0), not soft, and the callsign is its
// callsign or its coupled callsign, or the aircraft has its airline and type.
// (An empty callsign equals an empty callsign of the option.)
bool gf_matchesOption(const std::string& callsign, const TrafficIdentity& aircraft, const StandOption& option);
// False for an empty callsign; else whether an option matches (gf_matchesOption).
bool gf_hasMatchingOption(const std::vector<StandOption>& options, const std::string& callsign,
                          const TrafficIdentity& aircraft);
// The first enabled real option of this day and registration that holds the
// slot, the half hour before it or the half hour after it, all three within
// the option's own day (47 before 0, 0 after 47); end() when none.
std::vector<StandOption>::const_iterator gf_findRealOptionAroundSlot(const std::vector<StandOption>& options,
                                                                     std::int32_t day, std::int32_t slot,
                                                                     const std::string& registration);
