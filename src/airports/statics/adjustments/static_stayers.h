#pragma once
// The static aircraft an adjustment of the static parking keeps where they
// stand. Main-loop thread only.

#include "foundation/time/week_slot.h"
#include "traffic/records/sim_aircraft.h"

#include <cstdint>
#include <string>
#include <vector>

struct StaticStayer {
    std::string callsign;   // the static's name, with its trailing "*"
    std::string learnCs;    // the callsign of the entry it was made from
    std::string coupledCs;
    std::string reg;
    std::string airline;
    std::string type;
    WeekSlot parkedSlot;
    std::int32_t standNumber = 0;
    bool leaving = false;   // the option it was named after ends before the next half hour
    std::int32_t key = 0;   // the static's serial: a stayer given up is removed by it
};

extern std::vector<StaticStayer> g_staticStayers;

inline constexpr std::size_t g_staticStayersRoom = 256;

// Appends the static as a stayer (not leaving).
void gf_addStayer(const SimAircraft& s);

// Latest parked first, by the half hours back from now: a number, so the order
// is well defined whatever days the slots cover (the week has no first day).
void gf_sortStayersLatestFirst(const WeekSlot& now);
