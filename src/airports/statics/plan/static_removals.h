#pragma once
// Static aircraft that a new plan replaces: listed while the plan is made and
// removed at its end. Main-loop thread only.
//
// A removal names its static by key. The stand number alone is not enough: a
// stand can hold a static on its way out and the one that replaced it, and the
// first of them on the stand need not be the one meant.

#include <cstdint>
#include <string>
#include <vector>

struct StaticRemoval {
    std::string callsign;  // the static's name, for the log
    std::int32_t standNumber = 0;
    std::int32_t key = 0;  // the static's serial: this finds it
};

extern std::vector<StaticRemoval> g_staticRemovals;

inline constexpr std::size_t g_staticRemovalsRoom = 256;

// Empties the list from its back: for each entry the static with its key that
// is in the simulator, on its way there or being removed goes
// (gf_removeAiAircraft); an entry whose static is no longer there is dropped.
void gf_executeStaticRemovals();
