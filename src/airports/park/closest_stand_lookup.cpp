/*
 * Scans an airport's parking file for the stand nearest to a position. The file's location decides
 * the path: one beginning with "airports" is opened directly, any other is downloaded first and
 * the copy is read. Failures along the way, exceptions included, end in the same fallback
 * distance, so the caller needs no separate error check.
 */
#include "airports/park/closest_stand_lookup.h"

#include "airports/files/airport_file_download.h"
#include "airports/files/airport_file_location.h"
#include "foundation/files/folder_helpers.h"
#include "foundation/files/xml_helpers.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <exception>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The distance given for an airport whose stands are unknown.
constexpr double lf_noStandNm = 100.0;
constexpr std::string_view lf_localPrefix = "airports";

}  // namespace

double gf_readDestApfForClosestStand(std::string_view icao, const LatLon& position, std::string& standId)
{
    try {
        const std::string location = gf_findAirportFile(icao);
        if (location.empty()) {
            return lf_noStandNm;
        }
        fs::path file(location);
        if (!location.starts_with(lf_localPrefix)) {
            file = g_closestStandDownloadFile();
            if (!gf_downloadApf(location, file).empty()) {
                return lf_noStandNm;
            }
        }
        pugi::xml_document doc;
        // A file that does not parse and one without the expected root both give a null node, so
        // the single test below covers both.
        const pugi::xml_node parkpositions =
            doc.load_file(file.c_str()) ? doc.child("parkpositions") : pugi::xml_node();
        if (!parkpositions) {
            gf_removeIfExists(g_closestStandDownloadFile());
            return lf_noStandNm;
        }
        double best = lf_noStandNm;
        for (const pugi::xml_node parkpos : parkpositions.children("parkpos")) {
            const double d = gf_distanceNm(
                position, LatLon{gf_attrDouble(parkpos, "latitude"), gf_attrDouble(parkpos, "longitude")});
            // The search starts at 100, so a lone stand 120 nm away is not taken: the result stays
            // 100 and standId keeps the caller's value. Of two equally near stands the first in
            // the file wins.
            if (d < best) {
                best = d;
                standId = gf_attrString(parkpos, "id");
            }
        }
        return best;
    } catch (const std::exception& e) {
        gf_logLine(fmt::format("exception in gf_readDestApfForClosestStand: {}", e.what()));
        return lf_noStandNm;
    }
}
