/*
 * Links an add-on airport to its parking file on the download server by writing a one-line text
 * file that holds the server path. gf_linkAddonAirport finds the publisher first, which decides
 * both the list that is searched and the folder that is written. The path functions only look up
 * and log, and the helpers then write the link. g_publisherMutex is held from the publisher search
 * to the end of the write, and g_addonAirportsFound is set after a link is on disk.
 */
#include "airports/addon/addon_links.h"

#include "airports/files/airport_file_names.h"
#include "airports/files/safe_path_names.h"
#include "airports/scan/scan_log.h"
#include "foundation/files/file_replace.h"
#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "liveries/aircraft_dbase.h"

#include <fmt/format.h>

#include <stdexcept>

namespace fs = std::filesystem;

std::mutex g_publisherMutex;
std::atomic<bool> g_addonAirportsFound{false};

namespace {

constexpr std::size_t lf_icaoLength = 4;

// Changes blanks only: "A B" becomes "A%20B", and any other character is copied as it is.
std::string lf_escapeBlanks(std::string_view name)
{
    std::string escaped;
    for (const char c : name) {
        if (c == ' ') {
            escaped += "%20";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// The number after an entry's code, as std::stoi reads it; 0 with the warning
// when there is none.
int lf_archivedCount(std::string_view publisher, std::string_view icao, const std::string& entry)
{
    const char* error = nullptr;
    try {
        // The count follows the code directly: "EHAM120" gives 120. An entry of just four
        // characters leaves an empty text (invalid_argument). For a shorter one substr itself
        // raises out_of_range, which is caught below as well.
        return std::stoi(entry.substr(lf_icaoLength));
    } catch (const std::invalid_argument&) {
        error = "invalid stoi argument";
    } catch (const std::out_of_range&) {
        error = "stoi argument out of range";
    }
    gf_logWarning(fmt::format("{} {} {} {}", publisher, icao, entry, error));
    return 0;
}

// Writes the link file; a link that is not on disk does not count.
bool lf_writeLink(const fs::path& folder, std::string_view icao, const std::string& serverPath)
{
    fs::create_directories(folder);  // the MSFS 2024 simaddon folder exists only after its links download
    const fs::path file = folder / gf_linkFileName(icao);
    std::string error;
    if (!gf_replaceFile(file, serverPath + "\n", &error)) {
        gf_addScanLogLine(fmt::format("===> Writing link {} did not succeed: {}", file.string(), error));
        return false;
    }
    return true;
}

// The path is tested before the write, so an airport that is not listed creates neither folder nor
// file. The line "linked to" is logged after the write and so stands for a link that exists.
bool lf_linkSimaddonAirport(std::string_view icao)
{
    const std::optional<std::string> serverPath = gf_simaddonServerPath(icao);
    if (!serverPath || !lf_writeLink(gf_simaddonFolder(), icao, *serverPath)) {
        return false;
    }
    gf_addScanLogLine(fmt::format("{} airport {} linked to {}", g_simaddonPublisher, icao, *serverPath));
    return true;
}

bool lf_linkThirdpartyAirport(std::string_view publisher, std::string_view icao, int& archivedCount)
{
    const std::optional<std::string> serverPath = gf_thirdpartyServerPath(publisher, icao, archivedCount);
    if (!serverPath || !lf_writeLink(gf_thirdpartyFolder(), icao, *serverPath)) {
        return false;
    }
    gf_addScanLogLine(fmt::format("thirdparty airport {} linked to {}", icao, *serverPath));
    return true;
}

}  // namespace

std::optional<std::string> gf_simaddonServerPath(std::string_view icao)
{
    if (g_simaddonAirports.find(icao) == g_simaddonAirports.end()) {
        gf_addScanLogLine(fmt::format("{} does not exist as simaddon", icao));
        return std::nullopt;
    }
    return fmt::format("archive/{}/{}.xml", g_simaddonPublisher, icao);
}

std::optional<std::string> gf_thirdpartyServerPath(std::string_view publisher, std::string_view icao,
                                                   int& archivedCount)
{
    // The name becomes a folder of the server path and, for the learned file, a
    // local one: the readers of link files refuse any other.
    if (gf_safeFolderName(publisher).empty()) {
        gf_addScanLogLine(fmt::format("===> thirdparty {} {} not linked: the publisher's name cannot be a folder name",
                                      publisher, icao));
        return std::nullopt;
    }
    const auto& lists = g_parMsfs2020.value ? g_thirdPartyAirports2020 : g_thirdPartyAirports2024;
    for (const ThirdPartyAirports& list : lists) {
        // The walk goes on after a list without a match, so a publisher with several lists has
        // each of them searched until an entry fits.
        if (list.pub != publisher) {
            continue;
        }
        for (const std::string& entry : list.arpts) {
            // The first entry that begins with the code wins. archivedCount is written here and
            // nowhere else in this function, so without a match it keeps the caller's value.
            if (entry.starts_with(icao)) {
                archivedCount = lf_archivedCount(publisher, icao, entry);
                return fmt::format("archive/thirdparty/{}/{}.xml", lf_escapeBlanks(publisher), icao);
            }
        }
    }
    gf_addScanLogLine(fmt::format("thirdparty {}{} does not exist", publisher, icao));
    return std::nullopt;
}

bool gf_linkAddonAirport(std::string_view icao, const fs::path& bglPath, PublisherInfo& publisher, int& archivedCount)
{
    // Taken here and not recursive: a caller must not hold g_publisherMutex already.
    const std::lock_guard lock(g_publisherMutex);
    // Reset first, because the simaddon branch and a failed lookup never write it.
    archivedCount = 0;
    publisher = gf_findPublisher(bglPath);
    bool linked = false;
    // No link for an unknown publisher, but the maker texts of the manifest are already in
    // publisher for the caller.
    if (publisher.publisher == g_unknownPublisher) {
        return false;
    }
    if (publisher.publisher == g_simaddonPublisher) {
        linked = lf_linkSimaddonAirport(icao);
    } else {
        linked = lf_linkThirdpartyAirport(publisher.publisher, icao, archivedCount);
    }
    if (linked) {
        g_addonAirportsFound = true;
    }
    return linked;
}
