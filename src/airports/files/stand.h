#pragma once
// One parking position of an airport, as its airport parking file gives it,
// with what was learned about it and the run-time marks of the static parking.

#include "airports/files/stand_option.h"
#include "foundation/time/week_slot.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

inline constexpr double g_nmPerMetre = 0.0005399568034557236;  // 1 / 1852
inline constexpr double g_noHeadingRad = 6.283185307179586;    // 2 pi: the scenery gave no heading
inline constexpr std::size_t g_standNeighboursReserved = 8;

// The last sighting of one aircraft on a stand and the option it was counted into.
struct StandSighting {
    WeekSlot slot;
    std::int32_t optionId = 0;
};
// Hex id of the aircraft -> its last sighting.
using StandSightings = std::unordered_map<std::uint32_t, StandSighting>;

struct Stand {
    // The radius comes in metres and is kept in nautical miles; the heading in radians.
    Stand(std::string id, std::vector<StandOption> options, double lat, double lon, double headingRad,
          double radiusM, bool cargo, bool ramp, bool heli);

    std::vector<StandOption> options;
    StandSightings realSightings;
    StandSightings softSightings;
    std::string id;  // unique within a file
    std::vector<std::int32_t> neighbours;  // numbers of the stands overlapping this one
    double lat = 0.0;  // degrees
    double lon = 0.0;  // degrees
    double heading = 0.0;  // radians; g_noHeadingRad: none
    double radius = 0.0;   // nautical miles
    std::int32_t number = 0;  // 1-based place in g_stands once a file is loaded; 0 before
    bool manual = false;         // made by hand in a learned file
    bool radiusChanged = false;  // the radius was learned
    bool cargoChanged = false;   // the cargo mark was learned
    bool duplicateId = false;    // the scenery held the id twice; it was made unique
    // Run-time marks of the static plan and live parking; never stored.
    bool planned = false;
    bool taken = false;
    bool reserved = false;
    bool nearPlanned = false;
    bool cargo = false;
    bool ramp = false;
    bool heli = false;
};
