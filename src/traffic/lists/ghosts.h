#pragma once
// Ghosts: a live aircraft whose callsign is another flight's with "_" appended.
// A ghost is removed as soon as an aircraft with the plain callsign is
// requested or takes that callsign, a ghost once removed is never created
// again, and a ghost whose plain twin is alive is not created. Main-loop thread.

#include <string>
#include <string_view>
#include <vector>

inline constexpr char g_ghostMark = '_';

// The callsign without one trailing "_": a ghost's plain twin.
std::string gf_withoutGhostMark(std::string_view callsign);

// The callsigns (ending in "_") of the ghosts removed by gf_removeGhostOf during this run.
extern std::vector<std::string> g_removedGhosts;

// Removes the first live aircraft not already being removed whose callsign is
// callsign + "_", and records that ghost callsign. For a plain callsign only.
void gf_removeGhostOf(std::string_view callsign);
// For a ghost callsign: the plain twin is a live aircraft not being removed.
bool gf_ghostBaseAlive(std::string_view ghostCallsign);
