/*
 * Fills the global name map from one XML file in the input folder, adding to whatever the map
 * already holds.
 */
#include "airports/airport_names.h"

#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "foundation/files/xml_helpers.h"

#include <fmt/format.h>
#include <pugixml.hpp>

namespace fs = std::filesystem;

std::unordered_map<std::string, std::string> g_airportNames;

const fs::path& g_airportNamesFile()
{
    // Built at the first call and kept, so a later change of the input folder is not followed.
    static const fs::path p = g_inputDir() / "airports_msfs_names.xml";
    return p;
}

bool gf_readAirportNames()
{
    const fs::path& path = g_airportNamesFile();
    pugi::xml_document doc;
    if (doc.load_file(path.c_str())) {
        for (const pugi::xml_node airport : doc.child("AirportNames").children("airport")) {
            g_airportNames.try_emplace(gf_attrString(airport, "ICAO"), gf_attrString(airport, "name"));
        }
    }
    // The count is that of the whole map, entries from earlier reads included.
    gf_logLine(fmt::format("{} airport names read from \"{}\"", g_airportNames.size(), path.string()));
    return !g_airportNames.empty();
}
