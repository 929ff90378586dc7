// The three look-ups of livery matching, on the aircraft record.

#include "liveries/index/livery_views.h"
#include "liveries/matching/create_failures.h"
#include "liveries/matching/livery_pick.h"
#include "liveries/regcode_lookup.h"
#include "liveries/regcodes/regcode_titles.h"
#include "liveries/stats/similar_types.h"
#include "traffic/records/aircraft_record.h"

namespace {

// Returns a pointer to the list inside the map, without a copy, or nullptr when the airline or its
// type is missing.
const TitleViews* lf_titlesOf(const StringMap<TypeTitleViews>& byAirline, std::string_view airline,
                              std::string_view type)
{
    const auto types = byAirline.find(airline);
    if (types == byAirline.end()) {
        return nullptr;
    }
    const auto titles = types->second.find(type);
    return titles == types->second.end() ? nullptr : &titles->second;
}

}  // namespace

// The first variant of the registration that has a title decides. If that title is one the
// simulator refused, the result is false and the remaining variants are not tried, which leaves
// the aircraft to the other matching steps.
bool AircraftRecord::matchByRegcode()
{
    if (registration.empty()) {
        return false;
    }
    for (const std::string& variant : gf_regcodeVariants(registration)) {
        if (const auto title = g_regcodeTitles.find(variant); title != g_regcodeTitles.end()) {
            // Special liveries are welcome here; a title the simulator refused is not.
            if (!gf_isFailedLiveryTitle(title->second)) {
                liveryTitle = title->second;
            }
            return !liveryTitle.empty();
        }
    }
    return false;
}

// A cargo list may exist and still give no title, when all its liveries are special or failed. The
// passenger fallback therefore tests liveryTitle and not whether a list was found.
bool AircraftRecord::matchAirlineType(const AirlineTypeKey& key)
{
    if (const TitleViews* titles =
            lf_titlesOf(cargo ? g_cargoLiveriesByAirline : g_paxLiveriesByAirline, key.airline, key.type)) {
        gf_pickLivery(*this, *titles);
    }
    // A freighter may fly its airline's passenger livery; a passenger aircraft never a cargo one.
    if (cargo && liveryTitle.empty()) {
        if (const TitleViews* titles = lf_titlesOf(g_paxLiveriesByAirline, key.airline, key.type)) {
            gf_pickLivery(*this, *titles);
        }
    }
    return !liveryTitle.empty();
}

// Unlike matchAirlineType, this has no passenger fallback: a freighter gets a cargo livery of the
// type or nothing.
bool AircraftRecord::matchType(std::string_view type)
{
    const TypeTitleViews& byType = g_liveriesByType[static_cast<std::size_t>(cargo ? g_cargoLiveries : g_paxLiveries)];
    if (const auto titles = byType.find(type); titles != byType.end()) {
        gf_pickLivery(*this, titles->second);
    }
    return !liveryTitle.empty();
}
