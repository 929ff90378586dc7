#pragma once
// Where the download server keeps the airport parking files.

#include <string>

// The download address followed by "MSFS/" when MSFS_2020 is set or
// forceMsfs2020 is true, else by "MSFS2024/". User error 160 without a
// download address.
std::string gf_airportFilesUrl(bool forceMsfs2020);
