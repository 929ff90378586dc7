/*
 * Keeps the airport list in g_airports and answers lookups by code and by position.
 * gf_readAirports has to run first, because the lookups read the vector as it is and find nothing
 * in an empty one. For a position, gf_airportsInReach walks the list and gf_nearestAirport then
 * settles between two candidates by their closest stands. The lookups take no lock, so the list
 * must not change while they run.
 */
#include "airports/airport_list.h"

#include "airports/airports_error_codes.h"
#include "airports/park/closest_stand_lookup.h"
#include "foundation/exceptions.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "foundation/files/xml_helpers.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace fs = std::filesystem;

std::vector<AirportInfo> g_airports;

namespace {

constexpr std::size_t lf_airportReserve = 44000;
constexpr double lf_reachNm = 5.0;
// Has to be larger than lf_reachNm, so that the first airport within reach always beats the
// starting distance.
constexpr double lf_searchStartNm = 100.0;
constexpr double lf_metresPerNm = 1852.0;

// Set after a complete read only, so a failed read is tried again by the next call.
bool lf_airportsRead = false;

// The standard string-to-number conversion (leading blanks skipped, text after
// the number ignored, std::invalid_argument or std::out_of_range named after
// the conversion), but independent of the process locale.
template <typename Number>
Number lf_convert(const std::string& text, const char* conversion)
{
    const char* begin = text.data();
    const char* const end = text.data() + text.size();
    while (begin != end && (*begin == ' ' || (*begin >= '\t' && *begin <= '\r'))) {
        ++begin;
    }
    // std::from_chars takes no leading plus, so "+5.2" is passed on as "5.2". Before a minus the
    // plus stays, which keeps "+-5" an invalid number instead of turning it into -5.
    if (begin != end && *begin == '+' && begin + 1 != end && begin[1] != '-') {
        ++begin;
    }
    Number value{};
    // Stops at the first character that does not fit: "52.3N" gives 52.3. An empty text is an
    // invalid argument.
    const std::errc ec = std::from_chars(begin, end, value).ec;
    if (ec == std::errc::invalid_argument) {
        throw std::invalid_argument(conversion);
    }
    if (ec == std::errc::result_out_of_range) {
        throw std::out_of_range(conversion);
    }
    return value;
}

// Appends to g_airports as it goes. One number that cannot be read throws in the middle of the
// list, and gf_readAirports then drops what was added.
void lf_readList(const fs::path& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result loaded = doc.load_file(path.c_str());
    if (!loaded) {
        throw std::runtime_error(path.string() + " not loaded " + loaded.description());
    }
    const pugi::xml_node root = doc.child("airports");
    if (!root) {
        throw std::runtime_error(path.string() + " not found");
    }
    for (const pugi::xml_node airport : root.children("airport")) {
        AirportInfo info;
        info.code = gf_attrString(airport, "code");
        info.iata = gf_attrString(airport, "iata");
        info.lat = lf_convert<double>(gf_attrString(airport, "lat"), "stod");
        info.lon = lf_convert<double>(gf_attrString(airport, "lon"), "stod");
        // Read with float precision and then widened: "11.3" is stored as about 11.3000002.
        info.alt = static_cast<double>(lf_convert<float>(gf_attrString(airport, "alt"), "stof"));
        g_airports.push_back(std::move(info));
    }
}

}  // namespace

std::string AirportInfo::displayName() const
{
    // A missing code does not hide the IATA code: "AMS" alone gives "? (AMS)".
    std::string name = code.empty() ? std::string("?") : code;
    if (!iata.empty()) {
        name += " (" + iata + ")";
    }
    return name;
}

const fs::path& g_airportsFile()
{
    static const fs::path p = g_inputDir() / g_airportsMsfsXmlName();
    return p;
}

bool gf_readAirports()
{
    if (lf_airportsRead) {
        // A file that was read well but lists no airport is not read again; the answer stays
        // false.
        return !g_airports.empty();
    }
    const fs::path& path = g_airportsFile();
    try {
        // A failed earlier attempt may have left part of the list behind.
        g_airports.clear();
        if (g_airports.capacity() < lf_airportReserve) {
            g_airports.reserve(lf_airportReserve);
        }
        lf_readList(path);
        // Also fixes the order in which gf_airportsInReach meets the airports, and with it which
        // one becomes the neighbour.
        std::sort(g_airports.begin(), g_airports.end(),
                  [](const AirportInfo& a, const AirportInfo& b) { return a.code < b.code; });
        gf_logLine(fmt::format("{} airports read from \"{}\"", g_airports.size(), path.string()));
        g_airports.shrink_to_fit();
    } catch (const std::exception& e) {
        // Emptied before the error goes out, so no caller can work with part of a list.
        g_airports.clear();
        throw zvk::UserErrorException(errc::airportListUnreadable, e.what());
    }
    lf_airportsRead = true;
    return !g_airports.empty();
}

std::optional<AirportInfo> gf_findAirport(std::string_view code)
{
    const auto it = std::find_if(g_airports.begin(), g_airports.end(),
                                 [code](const AirportInfo& a) { return a.code == code; });
    if (it == g_airports.end()) {
        return std::nullopt;
    }
    // A copy, so it stays valid when the list is reset.
    return *it;
}

AirportsInReach gf_airportsInReach(LatLon position)
{
    const AirportInfo* best = nullptr;
    const AirportInfo* neighbour = nullptr;
    double bestNm = lf_searchStartNm;
    for (const AirportInfo& airport : g_airports) {
        const double d = gf_distanceNm(position, LatLon{airport.lat, airport.lon});
        // Airports met at 4, 2 and 3 miles give best 2 and neighbour 4: the one at 3 miles
        // displaces nothing and is forgotten. Met in the order 2, 3, 4 they give no neighbour at
        // all.
        if (d <= lf_reachNm && d < bestNm) {
            bestNm = d;
            if (best != nullptr) {
                neighbour = best;
            }
            best = &airport;
        }
    }
    AirportsInReach result;
    if (best != nullptr) {
        result.best = *best;
    }
    if (neighbour != nullptr) {
        result.neighbour = *neighbour;
    }
    return result;
}

std::optional<AirportInfo> gf_nearestAirport(LatLon position)
{
    AirportsInReach inReach = gf_airportsInReach(position);
    // With one airport or none in reach there is nothing to compare, and no parking file is read.
    if (!inReach.best || !inReach.neighbour) {
        return inReach.best;
    }
    const AirportInfo& best = *inReach.best;
    const AirportInfo& neighbour = *inReach.neighbour;
    gf_logLine(fmt::format("Airport {} is closest, neighbour is {}", best.code, neighbour.code));
    std::string bestStand;
    std::string neighbourStand;
    // Both distances are in nautical miles. With 0.20 here and 0.05 for the neighbour, the
    // neighbour is returned and the log shows 93 meters (0.05 * 1852 = 92.6).
    const double bestStandNm = gf_readDestApfForClosestStand(best.code, position, bestStand);
    const double neighbourStandNm = gf_readDestApfForClosestStand(neighbour.code, position, neighbourStand);
    // A user between two airports stands at the one whose stand is nearer; a tie keeps the nearer airport.
    if (neighbourStandNm < bestStandNm) {
        gf_logLine(fmt::format("Airport {} is closest, but stand {} at neighbouring airport {} is closest at {:.0F} "
                               "meters ...",
                               best.code, neighbourStand, neighbour.code, neighbourStandNm * lf_metresPerNm));
        return inReach.neighbour;
    }
    return inReach.best;
}

// Both parts are needed: with the flag still set, gf_readAirports would return false for the
// emptied list and not read the file.
void gf_resetAirportList()
{
    g_airports.clear();
    g_airports.shrink_to_fit();
    lf_airportsRead = false;
}
