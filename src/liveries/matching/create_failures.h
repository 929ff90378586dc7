#pragma once
// The liveries the simulator failed to create: never chosen again by either
// kind of matching, listed in the matching summary, and too many of them end
// the run with user error 81. They grow for the life of the process.
// Main-loop thread (the exit thread reads them once the main loop has ended).

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <vector>

// The simulator as the failure texts name it.
inline constexpr const char* g_simulatorShortName = "MSFS";
// At this many failed titles every further failure raises user error 81.
inline constexpr std::size_t g_failedLiveryLimit = 20;

// The program's own copies of the titles: they outlive a rebuilt livery index.
extern std::vector<std::string> g_failedLiveryTitles;
// One text per failure: type, a blank, airline.
extern std::list<std::string> g_failedLiveryTypes;

bool gf_isFailedLiveryTitle(std::string_view title);
// g_failedLiveryTypes sorted and without repeats (in place), each text with two blanks in front.
std::vector<std::string> gf_failedLiveryTypeLines();
