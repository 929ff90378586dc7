/*
 * Turns the "parkpos" elements of a parking file into stands and their "opt" elements into
 * options. gf_readParkPositions walks the elements, rejects repeated ids, skips stands with
 * unusable numbers and counts what it leaves out, so that callers can tell whether the list is
 * complete. gf_readStandOption and the small checks beside it are shared with the learned-file
 * reader, which keeps towing options that are dropped here.
 */
#include "airports/files/parking_file_reader.h"

#include "airports/airports_error_codes.h"
#include "airports/files/half_hours.h"
#include "foundation/exceptions.h"
#include "foundation/files/xml_helpers.h"
#include "foundation/geo.h"
#include "foundation/log.h"
#include "foundation/text/text_helpers.h"
#include "liveries/regcode_lookup.h"

#include <fmt/format.h>

#include <atomic>
#include <cmath>
#include <new>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_set>

namespace {

// The blank belongs to the prefix: "TOW 12" is a towing vehicle, "TOWER1" is not.
constexpr std::string_view lf_towPrefix = "TOW ";

// Compared with a count that starts at 0 and only rises, so -1 never matches.
std::atomic<std::int32_t> lf_failAfterStands{-1};

}  // namespace

std::optional<std::pair<std::string, std::string>> gf_registeredAirlineType(std::string_view registration)
{
    if (registration.empty()) {
        return std::nullopt;
    }
    std::optional<RegcodeRecord> record;
    // The order of the variants decides: the first one found wins and later ones are not tried.
    for (const std::string& variant : gf_regcodeVariants(registration)) {
        if (gf_findRegcodeRecord(record, variant)) {
            return std::pair{record->operatorCode.empty() ? record->airline : record->operatorCode, record->type};
        }
    }
    return std::nullopt;
}

std::pair<std::string, std::string> gf_readAirlineType(const pugi::xml_node& element)
{
    return {gf_attrString(element, "airl"), gf_attrString(element, "type")};
}

StandOption gf_readStandOption(const pugi::xml_node& opt, std::int32_t id, bool learned)
{
    StandOption option;
    option.cs = gf_splitColon(gf_attrString(opt, "cs"), option.coupledCs);
    option.reg = gf_attrString(opt, "reg");
    // Needs option.reg, so it follows that line. Airline and type come from the same source as a
    // pair: a known registration whose record has an empty type does not fall back to the "type"
    // attribute.
    std::tie(option.airline, option.type) = gf_registeredAirlineType(option.reg).value_or(gf_readAirlineType(opt));
    option.soft = gf_attrBool(opt, "soft");
    option.day = gf_attrInt(opt, "day");
    option.halfHours = gf_hours2bitset(gf_attrString(opt, "hh"));
    option.id = id;
    option.learned = learned;
    return option;
}

bool gf_isTowOption(const StandOption& option)
{
    return option.cs.starts_with(lf_towPrefix);
}

bool gf_standPositionValid(std::string_view id, double lat, double lon, std::string_view file)
{
    if (std::isfinite(lat) && std::isfinite(lon)) {
        return true;
    }
    gf_logWarning(fmt::format("stand {} of {}: no valid position, skipped", id, file));
    return false;
}

double gf_readHeadingRad(const pugi::xml_node& parkpos)
{
    // A missing heading reads as 0 and stays a real heading of 0; only "nan" or "inf" becomes
    // g_noHeadingRad. 180 degrees gives about 3.14.
    const double degrees = gf_attrDouble(parkpos, "heading");
    return std::isfinite(degrees) ? degrees * g_degToRad : g_noHeadingRad;
}

PassedOver gf_readParkPositions(const pugi::xml_node& document, std::vector<Stand>& stands, std::string_view file)
{
    PassedOver passed;
    const pugi::xml_node parkpositions = document.child("parkpositions");
    std::unordered_set<std::string> ids;
    // Counts the stands added by this call, neither those the caller's list already held nor the
    // skipped ones.
    std::int32_t appended = 0;
    for (const pugi::xml_node parkpos : parkpositions.children("parkpos")) {
        if (appended == lf_failAfterStands.load()) {
            throw std::bad_alloc();
        }
        std::string id = gf_attrString(parkpos, "id");
        // The id is recorded before the stand is checked, so a skipped stand still uses up its id.
        // Two elements without an id both read as "" and count as a repeat.
        if (!ids.insert(id).second) {
            throw zvk::UserErrorException(errc::parkingPositionTwice,
                                          fmt::format(fmt::runtime(errc::parkingPositionTwiceText), id));
        }
        const double lat = gf_attrDouble(parkpos, "latitude");
        const double lon = gf_attrDouble(parkpos, "longitude");
        const double radiusM = gf_attrDouble(parkpos, "radius");
        if (!gf_standPositionValid(id, lat, lon, file)) {
            ++passed.stands;
            continue;
        }
        // Only a radius that is not finite is skipped; 0, also the reading of a missing one, is
        // accepted here.
        if (!std::isfinite(radiusM)) {
            gf_logWarning(fmt::format("stand {} of {}: no valid radius, skipped", id, file));
            ++passed.stands;
            continue;
        }
        std::vector<StandOption> options;
        for (const pugi::xml_node opt : parkpos.children("opt")) {
            // A towing option is not stored, so the next one takes over its number: a flight, a
            // "TOW 1" and another flight end up as ids 1 and 2.
            StandOption option = gf_readStandOption(opt, static_cast<std::int32_t>(options.size()) + 1, false);
            if (gf_isTowOption(option)) {
                ++passed.towOptions;
            } else {
                options.push_back(std::move(option));
            }
        }
        const bool heli = gf_attrBool(parkpos, "heli");
        const bool ramp = gf_attrBool(parkpos, "ramp");
        const bool cargo = gf_attrBool(parkpos, "cargo");
        // Cargo, ramp and heli are neighbouring booleans, so a swapped order would still compile.
        stands.emplace_back(std::move(id), std::move(options), lat, lon, gf_readHeadingRad(parkpos), radiusM, cargo,
                            ramp, heli);
        ++appended;
    }
    return passed;
}

void gf_failStandReadsAfterForTest(std::int32_t stands)
{
    // The value holds for every later call, hand-made learned files included, until it is set
    // again.
    lf_failAfterStands = stands;
}
