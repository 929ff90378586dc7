#pragma once
// Where an airport's parking file lies. A location is a local path (it begins
// with "airports"), a server path (it holds "archive", see
// airport_file_download.h) or "" for none. Main-loop thread.
//
// A link file {ICAO}.txt names a server path in its first line; everything
// after the line's last "l" is cut (a CR, blanks, anything after ".xml"), and
// a first line without "l" reads as "".

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The first line of a link file, cut after its last "l"; nullopt when the file
// has no line (empty, unreadable or missing).
std::optional<std::string> gf_readLinkFile(const std::filesystem::path& path);

// The location of the airport's file, searched in this order (the first hit
// ends the search): the third-party folder's link, then its {ICAO}.xml, the
// simulator add-on folder's link, then its {ICAO}.xml, then the server's stock
// archive. A link returns what it holds, even "" (the search stops there); a
// link without a line, or one naming a server path that leads out of the
// server's folder (warned), counts as absent. An airport code that is no
// safe file name finds nothing. A file status that cannot be determined
// throws filesystem_error.
std::string gf_findAirportFile(std::string_view icao);
// Whether the airport has a local file or link (its content is not read), or
// the server's stock archive has its file.
bool gf_hasAirportFile(std::string_view icao);
