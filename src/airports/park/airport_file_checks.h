#pragma once
// The checks the add-on airport scan makes on airport parking files: whose
// file it is, whether its maker is named, and whether the server's archived
// file of an airport is learned well enough to learn another publisher's
// layout of it off line. They touch no shared state but their own temporary
// file.

#include <filesystem>
#include <string>
#include <string_view>

// The file's "publisher" parameter; "" when the file does not load or has none.
std::string gf_readApfPublisher(const std::filesystem::path& path);
// "" when the file is usable: it loads, and a publisher "unknown" comes with a
// manufacturer or a creator of at least 4 characters. Otherwise why:
// "\"<path>\" not found", or "manufacturer=<m>, creator=<c>".
std::string gf_checkApfMakerInfo(const std::filesystem::path& path);
// Whether the server's archived stock file of the airport has a quality factor
// (real or soft, 0 or more) and a WEEK parameter of at least 2. The file is
// fetched into {ICAO}.xml in the working folder and removed again; a file that
// does not arrive or load logs "<ICAO> Not suitable for offline learning".
bool gf_offlineLearningCandidate(std::string_view icao);
