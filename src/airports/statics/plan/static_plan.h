#pragma once
// The static parking plan: the static aircraft still to be created on the
// park airport's stands, and the finds of the learned passes that fill it.
// Main-loop thread only.

#include <cstdint>
#include <string>
#include <vector>

// One find of a learned pass: a stand option chosen for a stand.
struct StandCandidate {
    std::string airline;
    std::string type;
    std::int32_t standNumber = 0;
    std::int32_t offset = 0;  // fit offset in half hours of the pass that found it
    std::string reg;
    std::string cs;
    std::string coupledCs;
    bool useCs = true;  // the static is named after cs (true) or after coupledCs (false)
};

// One static aircraft to create.
struct StaticPlanEntry {
    std::int32_t hexid = 0;   // hex id of a parked-traffic record; 0 for a learned option
    std::int32_t offset = 0;  // half hours it counts as parked already: the fit offset or the parked-traffic age
    std::string airline;
    std::string type;
    std::int32_t standNumber = 0;
    std::string cs;
    std::string coupledCs;  // "" for parked traffic
    std::string reg;
    bool parkedTraffic = false;
    bool useCs = true;
};

// Creation takes its entries from the back: the final order is the order of
// creation read backwards.
extern std::vector<StaticPlanEntry> g_staticPlan;

inline constexpr std::size_t g_staticPlanRoom = 256;

// Sorts the plan by offset, smallest first (ascending) or largest first.
// Entries of equal offsets keep no particular order.
void gf_sortPlanByOffset(bool ascending);

// Whether the plan holds an entry of this aircraft: an entry whose callsign or
// coupled callsign is one of the two callsigns, or whose registration is the
// registration. Empty texts equal nothing.
bool gf_planHoldsAircraft(const std::string& cs, const std::string& coupledCs, const std::string& reg);
