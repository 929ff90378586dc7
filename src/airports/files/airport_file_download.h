#pragma once
// Airport parking files on the download server. A server path is relative to
// the server's folder of a simulator ("archive/stock/{ICAO}.xml",
// "archive/simaddon/{ICAO}.xml", "archive/thirdparty/{publisher}/{ICAO}.xml"
// with every blank of the publisher written "%20"). Main-loop thread; each
// download uses a libcurl handle of its own.

#include <filesystem>
#include <string>
#include <string_view>

inline constexpr const char* g_apfDownloadErrorText = "error downloading from on line";

// The download address of a server path: the airport files' base address with
// "MSFS/" when the path holds "simaddon" or "stock" (the only archive of
// those), else the selected simulator's folder.
std::string gf_airportFileUrl(std::string_view serverPath);
// Downloads the server file into localPath: "" when it arrived, else
// g_apfDownloadErrorText (logged with the address). A server path that could
// lead out of the server's folder is refused the same way.
std::string gf_downloadApf(std::string_view serverPath, const std::filesystem::path& localPath);
// Downloads the server's stock file archive/stock/{ICAO}.xml (always from the
// 2020 folder, the only stock archive) into target; false when it did not
// arrive or the code is no safe file name (nothing is asked then).
bool gf_downloadStockFile(std::string_view icao, const std::filesystem::path& target);
// Whether the server's stock archive holds the airport's file: it is
// downloaded into {ICAO}.xml in the working folder, which is removed again
// whatever the outcome (a removal that fails throws filesystem_error).
bool gf_serverHasStockFile(std::string_view icao);
