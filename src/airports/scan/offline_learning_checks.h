#pragma once
// The checks the add-on airport scan makes on airport parking files before it
// offers a generated third party file for off-line learning.

#include <filesystem>
#include <string>
#include <string_view>

// The file's "publisher" parameter; "" when the file does not load or has none.
std::string gf_readApfPublisher(const std::filesystem::path& path);

// "" when the file names its maker well enough: any publisher but "unknown",
// or "unknown" with a manufacturer or a creator of at least 4 characters.
// Otherwise why not: "\"<path>\" not found", or
// "manufacturer=<manufacturer>, creator=<creator>".
std::string gf_checkApfMakerInfo(const std::filesystem::path& path);

// Whether the download server's stock file of the airport (always the MSFS
// 2020 archive) is learned well enough for another publisher's layout of it to
// be learned off line: it has a quality factor and a WEEK of 2 or more. The
// download goes to <ICAO>.xml in the working folder and is removed; a file
// that cannot be fetched or loaded gives the warning "<ICAO> Not suitable for
// offline learning".
bool gf_offlineLearningCandidate(std::string_view icao);
