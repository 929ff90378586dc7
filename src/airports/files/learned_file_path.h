#pragma once
// Where the learned file of an airport parking file lies: in the learned
// folder of the selected simulator (airports/learned or airports/learned2024),
// under stock, simaddon or thirdparty/<publisher>, following the location the
// file came from. The learned file is read from and saved to this one path.

#include <filesystem>
#include <string_view>

// A server path archive/stock/{ICAO}.xml gives <learned>/stock/{ICAO}.xml, and
// archive/thirdparty/{publisher}/{ICAO}.xml gives
// <learned>/thirdparty/{publisher}/{ICAO}.xml (each "%20" a blank). A local
// path airports/my_thirdparty[2024]/{ICAO}.xml gives
// <learned>/thirdparty/<publisher>/{ICAO}.xml, airports/my_simaddon[2024]/...
// gives <learned>/simaddon/.... Each folder is named as gf_safeFolderName
// gives it (a publisher "Some Studio Inc." lies in "Some Studio Inc"). Empty
// (no learned file) for any other location and for a location or publisher
// that would lead out of the learned folder or holds a character a file name
// cannot.
std::filesystem::path gf_learnedFilePath(std::string_view location, std::string_view publisher);
