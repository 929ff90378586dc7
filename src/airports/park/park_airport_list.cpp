#include "airports/park/park_airport_list.h"

#include "airports/airport_list.h"
#include "airports/files/airport_file_names.h"
#include "airports/park/park_airport_state.h"
#include "foundation/files/file_replace.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "foundation/text/text_encoding.h"
#include "foundation/text/text_format.h"
#include "foundation/text/text_helpers.h"
#include "window_state/status_line.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

std::list<ParkAirportEntry> g_parkAirports;

namespace {

constexpr const char* lf_listName = "my_park_airports.txt";

bool lf_listed(const std::list<ParkAirportEntry>& list, std::string_view icao)
{
    return std::any_of(list.begin(), list.end(), [&](const ParkAirportEntry& e) { return e.icao == icao; });
}

// The file's lines in any of the encodings an editor may save; false when it cannot be read.
bool lf_readLines(const fs::path& path, std::vector<std::string>& lines)
{
    return gf_readTextLines(gf_detectEncoding(path), path, lines);
}

// The file's entries; false when a line names an airport the airport list does not know.
bool lf_readFileEntries(std::list<ParkAirportEntry>& list)
{
    const fs::path& path = g_myParkAirportsFile();
    std::vector<std::string> lines;
    if (!fs::exists(path) || !lf_readLines(path, lines)) {
        gf_logLine(fmt::format("{} not found", path.string()));
        return true;
    }
    bool known = true;
    for (const std::string& line : lines) {
        // A line of blanks is as empty as an empty one (the split would give it one empty part).
        if (gf_trimView(line).empty()) {
            continue;
        }
        const std::vector<std::string> parts = gf_splitComma(line);
        if (parts.size() > 2) {
            gf_logWarning(fmt::format("{}:{} wrong syntax, skipped", lf_listName, line));
            continue;
        }
        const std::optional<AirportInfo> airport = gf_findAirport(parts[0]);
        if (!airport) {
            gf_showStatus(fmt::format("airport {} is unknown", parts[0]), true);
            known = false;
            continue;
        }
        if (lf_listed(list, parts[0])) {
            gf_logWarning(fmt::format("{}:{} double, skipped", lf_listName, parts[0]));
            continue;
        }
        list.push_back({parts[0], parts.size() == 2 ? parts[1] : std::string(), airport->lat, airport->lon, 0.0});
    }
    if (!list.empty()) {
        const int count = static_cast<int>(list.size());
        gf_logLine(fmt::format("{} park airport{} read from \"{}\"", count, gf_plural(count), lf_listName));
        if (list.size() > g_manyParkAirports) {
            gf_showStatus(fmt::format("Warning: There are a lot of airports ({}) in {}, that will cost Zavik much "
                                      "cpu time, and may give stutters",
                                      count, lf_listName),
                          true);
        }
    }
    return known;
}

// The airports of the third-party folder's files (not of its sub-folders).
void lf_addThirdpartyAirports(std::list<ParkAirportEntry>& list)
{
    const fs::path folder = gf_thirdpartyFolder();
    // A folder that is not there holds no airport; one that cannot be listed throws.
    if (!fs::exists(folder)) {
        return;
    }
    std::vector<std::string> stems;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            stems.push_back(entry.path().stem().string());
        }
    }
    // The folder's order differs between systems: the list's must not.
    std::sort(stems.begin(), stems.end());
    int added = 0;
    for (const std::string& stem : stems) {
        if (lf_listed(list, stem)) {
            continue;
        }
        if (const std::optional<AirportInfo> airport = gf_findAirport(stem)) {
            list.push_back({stem, "", airport->lat, airport->lon, 0.0});
            ++added;
        }
    }
    if (added > 0) {
        gf_logLine(fmt::format("{} park airport{} added from my_thirdparty folder(-s) ", added, gf_plural(added)));
    }
}

std::string lf_newLine(const ParkAirportEntry& entry)
{
    return entry.stand.empty() ? entry.icao : entry.icao + "," + entry.stand;
}

bool lf_firstPartIs(const std::string& line, std::string_view icao)
{
    const std::vector<std::string> parts = gf_splitComma(line);
    return !parts.empty() && parts[0] == icao;
}

}  // namespace

bool gf_readParkAirports()
{
    std::list<ParkAirportEntry> list;
    const bool known = lf_readFileEntries(list);
    lf_addThirdpartyAirports(list);
    {
        const std::lock_guard lock(g_standsMutex);
        g_parkAirports.swap(list);
    }
    return known;
}

bool gf_writeParkAirportEntry()
{
    if (g_parkAirports.empty()) {
        return false;
    }
    const ParkAirportEntry& entry = g_parkAirports.front();
    const fs::path& path = g_myParkAirportsFile();
    std::vector<std::string> lines;
    if (fs::exists(path)) {
        // A file that exists but cannot be read is never written over: it holds the user's list.
        if (!lf_readLines(path, lines)) {
            gf_logWarning(fmt::format("{} could not be read, {} not written", path.string(), lf_newLine(entry)));
            return false;
        }
        const auto first = std::find_if(lines.begin(), lines.end(),
                                        [&](const std::string& l) { return lf_firstPartIs(l, entry.icao); });
        if (first != lines.end()) {
            *first = fmt::format("{},{}", entry.icao, entry.stand);
            // Every other line of this airport goes: the reader keeps the first line of an
            // airport, which after sorting could be an old one.
            lines.erase(std::remove_if(std::next(first), lines.end(),
                                       [&](const std::string& l) { return lf_firstPartIs(l, entry.icao); }),
                        lines.end());
            gf_logLine(fmt::format("{}:{},{} updated stand", lf_listName, entry.icao, entry.stand));
            gf_flushLog();
        } else {
            lines.insert(lines.begin(), lf_newLine(entry));
            gf_logLine(fmt::format("{}:{} new entry", lf_listName, lines.front()));
        }
    } else {
        lines.push_back(lf_newLine(entry));
        gf_logLine(fmt::format("{} created with {}", lf_listName, lines.front()));
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    std::string content;
    for (const std::string& line : lines) {
        content += line;
        content += '\n';
    }
    std::string error;
    if (!gf_replaceFile(path, content, &error)) {
        gf_logWarning(fmt::format("could not write {}: {}", path.string(), error));
        return false;
    }
    return true;
}

void gf_parkAirportToFront(std::string_view icao, const LatLon& position)
{
    const std::lock_guard lock(g_standsMutex);
    const auto it = std::find_if(g_parkAirports.begin(), g_parkAirports.end(),
                                 [&](const ParkAirportEntry& e) { return e.icao == icao; });
    if (it != g_parkAirports.end()) {
        g_parkAirports.splice(g_parkAirports.begin(), g_parkAirports, it);
        return;
    }
    g_parkAirports.push_front({std::string(icao), "", position.lat, position.lon, 0.0});
    gf_writeParkAirportEntry();
}
