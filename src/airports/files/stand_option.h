#pragma once
// One learned use of a stand: one aircraft identity on one day of the week,
// with the half hours of the traffic clock in which it stood there.

#include <bitset>
#include <cstdint>
#include <string>

// Bit i: half hour i of the day (0 = 00:00 to 00:29, ... 47 = 23:30 to 23:59).
inline constexpr std::size_t g_halfHourBits = 48;
using HalfHourSet = std::bitset<g_halfHourBits>;

struct StandOption {
    std::string airline;
    std::string type;
    std::string reg;        // may be empty
    std::string cs;         // callsign, may be empty
    std::string coupledCs;  // a second callsign of the same aircraft on this stand, may be empty
    HalfHourSet halfHours;
    // 1-based place in the stand's list; 0: disabled by the current static plan
    // until the options are numbered afresh.
    std::int32_t id = 0;
    std::int32_t day = 0;  // 1 (Monday) to 7
    bool learned = false;  // belongs in the learned file
    bool soft = false;     // learned from a soft sighting, not from an aircraft seen parking

    // Whether a half hour from start down to max(start - offset, 0) is set.
    // remainder: -1, or, when nothing was found and start - offset is
    // negative, min(|start - offset|, 46): the half hours still to look at
    // on the previous day. A start above 47 is warned about and gives false.
    // (Defined with the option tests in airports/learning/option_tests.cpp.)
    bool testRange(std::int32_t start, std::int32_t offset, std::int32_t& remainder) const;

    bool operator==(const StandOption&) const = default;
};
