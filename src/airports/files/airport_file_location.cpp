/*
 * Finds the parking file of an airport, or tells whether there is one. Both searches go through
 * the third-party folder, then the add-on folder, and ask the server last, since that costs a
 * download. They differ in the care taken with links: the location search reads and checks them,
 * the other only looks whether they exist.
 */
#include "airports/files/airport_file_location.h"

#include "airports/files/airport_file_download.h"
#include "airports/files/airport_file_names.h"
#include "airports/files/safe_path_names.h"
#include "foundation/log.h"

#include <fmt/format.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* lf_stockArchive = "archive/stock/";

void lf_warnUnsafeCode(std::string_view icao)
{
    gf_logWarning(fmt::format("airport code \"{}\" is no file name, no airport file looked for", icao));
}

// A link's location; nullopt when the link is absent or refused.
std::optional<std::string> lf_linkLocation(const fs::path& link)
{
    if (!fs::exists(link)) {
        return std::nullopt;
    }
    std::optional<std::string> location = gf_readLinkFile(link);
    // An empty location skips the check and is returned as it is, which ends the search in
    // gf_findAirportFile.
    if (location && !location->empty() && !gf_isSafeServerPath(*location)) {
        gf_logWarning(fmt::format("link file {} refused: \"{}\" leads out of the server's folder", link.string(),
                                  *location));
        return std::nullopt;
    }
    return location;
}

}  // namespace

std::optional<std::string> gf_readLinkFile(const fs::path& path)
{
    // In binary mode a CR stays at the end of the line; the cut after the last "l" takes it off.
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) {
        return std::nullopt;
    }
    const std::size_t lastL = line.rfind('l');
    // "archive/stock/ABCD.xml" followed by a CR has its last "l" at index 21, so the first 22
    // characters are kept.
    return lastL == std::string::npos ? std::string() : line.substr(0, lastL + 1);
}

std::string gf_findAirportFile(std::string_view icao)
{
    const fs::path link = gf_linkFileName(icao);
    const fs::path file = gf_apfFileName(icao);
    // Both names come from the same check of the code and are empty together, so testing one is
    // enough.
    if (link.empty()) {
        lf_warnUnsafeCode(icao);
        return "";
    }
    for (const fs::path& folder : {gf_thirdpartyFolder(), gf_simaddonFolder()}) {
        // Tests whether there is a value, not whether the text is filled: "" is returned here too.
        if (std::optional<std::string> location = lf_linkLocation(folder / link)) {
            return *location;
        }
        if (fs::exists(folder / file)) {
            // Forward slashes on every platform, so that the location can be compared and
            // rewritten as text.
            return (folder / file).generic_string();
        }
    }
    if (gf_serverHasStockFile(icao)) {
        return lf_stockArchive + file.string();
    }
    return "";
}

bool gf_hasAirportFile(std::string_view icao)
{
    const fs::path link = gf_linkFileName(icao);
    const fs::path file = gf_apfFileName(icao);
    if (link.empty()) {
        lf_warnUnsafeCode(icao);
        return false;
    }
    for (const fs::path& folder : {gf_thirdpartyFolder(), gf_simaddonFolder()}) {
        // A link that is empty or would be refused counts here, so true does not promise that
        // gf_findAirportFile returns a location.
        if (fs::exists(folder / file) || fs::exists(folder / link)) {
            return true;
        }
    }
    return gf_serverHasStockFile(icao);
}
