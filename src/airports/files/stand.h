#pragma once
// One parking position of an airport, as its airport parking file gives it,
// with what was learned about it and the run-time marks of the static parking.

#include "airports/files/stand_option.h"
#include "foundation/time/week_slot.h"
#include "traffic/records/traffic_identity.h"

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

    // Sets planned, and nearPlanned on the first stand of g_stands with each
    // number of the neighbour list.
    void markPlanned();
    // Learning (defined in airports/learning/stand_learning.cpp), main-loop thread:
    // Appends a learned option of the key's day with only the key's half hour
    // and returns its id, its place in the list (options disabled by the plan
    // stay in the list). The callsign loses one trailing "_"; a registration
    // the registration-code table knows gives airline and type, else the
    // aircraft's. A slot above 47 throws std::out_of_range.
    std::int32_t addLearnedOption(const TrafficIdentity& aircraft, bool soft, const WeekSlot& key,
                                  const std::string& callsign, const std::string& registration);
    // Sets the key's half hour (whatever its day) in the option with this id
    // (0 never matches) and records the callsign (without one trailing "_"):
    // as the callsign when it has none, else as the coupled callsign when it is
    // neither. False when no option has the id, or on a failure (warned).
    bool updateOption(const WeekSlot& key, std::int32_t optionId, const std::string& callsign);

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
