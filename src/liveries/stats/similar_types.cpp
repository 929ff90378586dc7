/*
 * Builds two tables of substitute types and answers look-ups from them. gf_buildSimilarTypes turns
 * the groups into sorted text lines, splits these into the overall map and then derives the
 * per-airline map from it, so that order matters. A look-up returns a reference to a stored list,
 * which it shuffles first, to the shared fallback pick or to a constant empty list. Such a result
 * is good only until the next look-up or rebuild.
 */
#include "liveries/stats/similar_types.h"

#include "foundation/log.h"
#include "foundation/text/text_helpers.h"
#include "foundation/thread_rng.h"
#include "liveries/aircraft_dbase.h"
#include "liveries/aircraft_types.h"
#include "liveries/index/livery_index.h"
#include "liveries/index/livery_views.h"
#include "liveries/stats/category_fallbacks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>

StringMap<TypeCodes> g_similarTypesWithLiveries;
StringMap<StringMap<TypeCodes>> g_airlineSimilarTypes;

namespace {

// Airline keys are cut to this length for the per-airline table.
constexpr std::size_t lf_airlineKeyLength = 3;

// The one-code result of a fallback pick, replaced at every pick.
TypeCodes g_fallbackPick;
// Lets the look-ups return a reference even when they have nothing to offer.
const TypeCodes g_noTypes;

// "T,a,b" for every member T of every group: T and its fellow members with liveries.
std::vector<std::string> lf_similarLines()
{
    std::vector<std::string> lines;
    for (const std::vector<std::string>& group : g_similarTypeGroups) {
        for (std::size_t i = 0; i < group.size(); ++i) {
            // The type at the head needs no liveries itself. For a group A319, A320, A321 where
            // only the last two have liveries, the lines are "A319,A320,A321", "A320,A321" and
            // "A321,A320".
            std::string line = group[i];
            for (std::size_t j = 0; j < group.size(); ++j) {
                if (j != i && gf_typeHasLiveries(group[j])) {
                    line += ',';
                    line += group[j];
                }
            }
            // Without a comma no fellow member has liveries. Dropping such lines ensures that each
            // stored type has at least one substitute.
            if (line.find(',') != std::string::npos) {
                lines.push_back(std::move(line));
            }
        }
    }
    // The order decides which line wins for a type in several groups: of "A319,A320" and
    // "A319,A321" the first is stored, and try_emplace ignores the second.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

void lf_buildAirlineSimilarTypes()
{
    for (const auto& [airlineKey, types] : g_liveryIndex) {
        // Index keys with the same first three characters end up as one airline. Each of them
        // works out the same result from the cut key, so it does no harm that try_emplace keeps
        // only the first.
        const std::string airline = airlineKey.substr(0, lf_airlineKeyLength);
        StringMap<TypeCodes> similar;
        for (const auto& [type, candidates] : g_similarTypesWithLiveries) {
            // A type the airline has liveries of needs no substitute within that airline.
            if (gf_airlineHasType(airline, type)) {
                continue;
            }
            TypeCodes kept;
            for (const std::string& candidate : candidates) {
                if (gf_airlineHasType(airline, candidate)) {
                    kept.push_back(candidate);
                }
            }
            // Empty results are left out at both levels, so an entry that is found holds at least
            // one code.
            if (!kept.empty()) {
                similar.try_emplace(type, std::move(kept));
            }
        }
        if (!similar.empty()) {
            g_airlineSimilarTypes.try_emplace(airline, std::move(similar));
        }
    }
}

const TypeCodes& lf_shuffled(TypeCodes& codes)
{
    if (codes.size() >= 2) {
        std::shuffle(codes.begin(), codes.end(), g_threadRng);
    }
    return codes;
}

const TypeCodes* lf_fallbackList(AircraftCategory category)
{
    switch (category) {
    case g_categoryLight:
        return &g_lightTypesWithLiveries;
    case g_categoryBuzjet:
        return &g_buzjetTypesWithLiveries;
    case g_categoryRotorcraft:
        return &g_rotorcraftTypesWithLiveries;
    default:
        return nullptr;
    }
}

}  // namespace

void gf_buildSimilarTypes()
{
    // try_emplace never overwrites, so entries of an earlier build would survive without this.
    g_similarTypesWithLiveries.clear();
    g_airlineSimilarTypes.clear();
    for (const std::string& line : lf_similarLines()) {
        std::vector<std::string> items = gf_splitComma(line);
        // The first item is the type itself and the rest are its substitutes. front() is valid
        // because lf_similarLines returns only lines that contain a comma.
        std::string key = std::move(items.front());
        items.erase(items.begin());
        g_similarTypesWithLiveries.try_emplace(std::move(key), std::move(items));
    }
    lf_buildAirlineSimilarTypes();
    gf_logLine(fmt::format("{} similar model definitions", g_similarTypesWithLiveries.size()));
}

const TypeCodes& gf_similarTypes(std::string_view type)
{
    if (const auto it = g_similarTypesWithLiveries.find(type); it != g_similarTypesWithLiveries.end()) {
        return lf_shuffled(it->second);
    }
    // Reached only when the groups offer nothing for the type; categories without a fallback list
    // give null here.
    const TypeCodes* list = lf_fallbackList(gf_typeCategory(type));
    if (!list || list->empty()) {
        return g_noTypes;
    }
    // The remainder keeps the index in range, 0 to 4 for five codes; a single code is taken
    // without drawing a random number.
    const std::size_t index = list->size() >= 2 ? g_threadRng() % list->size() : 0;
    g_fallbackPick.assign(1, (*list)[index]);
    return g_fallbackPick;
}

const TypeCodes& gf_similarTypesOfAirline(const AirlineTypeKey& key)
{
    // The table's airline keys have at most three characters and key.airline is not cut here, so
    // callers must pass it in that short form.
    const auto airline = g_airlineSimilarTypes.find(key.airline);
    if (airline == g_airlineSimilarTypes.end()) {
        return g_noTypes;
    }
    const auto type = airline->second.find(key.type);
    if (type == airline->second.end()) {
        return g_noTypes;
    }
    return lf_shuffled(type->second);
}

void gf_emptySimilarTypes()
{
    g_similarTypesWithLiveries.clear();
    g_airlineSimilarTypes.clear();
    // The category lists that the pick is drawn from are not touched here;
    // gf_emptyCategoryFallbacks empties those.
    g_fallbackPick.clear();
}
