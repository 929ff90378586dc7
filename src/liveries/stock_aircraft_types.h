#pragma once
// The ICAO types of the simulator's stock aircraft, whose aircraft.cfg files
// name their model only through a container folder. Looked up by exact,
// case-sensitive folder name.

#include <string>
#include <unordered_map>

extern const std::unordered_map<std::string, std::string> g_stockAircraftTypes;
