#pragma once
// Airport code -> name, read from input/airports_msfs_names.xml for the
// add-on airport scan, which empties the map after the scan.

#include <filesystem>
#include <string>
#include <unordered_map>

extern std::unordered_map<std::string, std::string> g_airportNames;

// input/airports_msfs_names.xml
const std::filesystem::path& g_airportNamesFile();

// Adds the file's names (the first name of a code stays); returns whether the
// map is not empty. A missing or broken file only leaves the map as it was.
bool gf_readAirportNames();
