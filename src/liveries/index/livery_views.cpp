/*
 * Flattens the nested index into look-up tables of string views, split into passenger and cargo.
 * The airline maps follow the nesting of the index; the type maps need a sort first, because one
 * type is spread over many airlines. Both go through lf_storeViews, which keeps types without
 * titles out of the maps.
 */
#include "liveries/index/livery_views.h"

#include "liveries/index/livery_index.h"

#include <algorithm>
#include <cstddef>
#include <utility>

StringMap<TypeTitleViews> g_paxLiveriesByAirline;
StringMap<TypeTitleViews> g_cargoLiveriesByAirline;
std::array<TypeTitleViews, 2> g_liveriesByType;

namespace {

// Room of each working list of the type maps, in titles.
constexpr std::size_t lf_typeListRoom = 15000;

// One livery taken out of the nesting. Both views point into the index: type to a map key, title
// to an entry.
struct TypedTitle {
    std::string_view type;
    std::string_view title;
    bool cargo = false;
};

// Stores an exact-size copy, so the working list keeps its room for the next type.
void lf_storeViews(TypeTitleViews& map, std::string_view type, TitleViews& views)
{
    // Nothing is stored for an empty list, so finding a type in a map means that it has at least
    // one title.
    if (views.empty()) {
        return;
    }
    map.try_emplace(std::string(type), TitleViews(views.begin(), views.end()));
    views.clear();
}

}  // namespace

// An airline with three passenger liveries and no cargo livery gets an entry in
// g_paxLiveriesByAirline only.
void gf_buildAirlineLiveryMaps()
{
    for (const auto& [airline, types] : g_liveryIndex) {
        TypeTitleViews pax;
        TypeTitleViews cargo;
        for (const auto& [type, entries] : types) {
            TitleViews paxTitles;
            TitleViews cargoTitles;
            for (const LiveryTitleEntry& entry : entries) {
                (entry.cargo ? cargoTitles : paxTitles).push_back(entry.title);
            }
            lf_storeViews(cargo, type, cargoTitles);
            lf_storeViews(pax, type, paxTitles);
        }
        if (!cargo.empty()) {
            g_cargoLiveriesByAirline.try_emplace(airline, std::move(cargo));
        }
        if (!pax.empty()) {
            g_paxLiveriesByAirline.try_emplace(airline, std::move(pax));
        }
    }
}

void gf_buildTypeLiveryMaps()
{
    std::vector<TypedTitle> titles;
    for (const auto& [airline, types] : g_liveryIndex) {
        for (const auto& [type, entries] : types) {
            for (const LiveryTitleEntry& entry : entries) {
                titles.push_back({type, entry.title, entry.cargo});
            }
        }
    }
    // Brings the liveries of one type together across airlines, so that one pass can cut the list
    // into runs. The order of titles within a type is not fixed by this sort.
    std::sort(titles.begin(), titles.end(), [](const TypedTitle& a, const TypedTitle& b) { return a.type < b.type; });

    TitleViews pax;
    TitleViews cargo;
    pax.reserve(lf_typeListRoom);
    cargo.reserve(lf_typeListRoom);
    std::string_view current;
    const auto store = [&] {
        lf_storeViews(g_liveriesByType[g_cargoLiveries], current, cargo);
        lf_storeViews(g_liveriesByType[g_paxLiveries], current, pax);
    };
    for (const TypedTitle& t : titles) {
        // current starts empty, so the first title usually gets here with both lists empty, and
        // store then adds nothing.
        if (t.type != current) {
            store();
            current = t.type;
        }
        (t.cargo ? cargo : pax).push_back(t.title);
    }
    // The loop stores a type only when the next one begins, so the last type is still waiting
    // here.
    store();
}

bool gf_typeHasLiveries(std::string_view type)
{
    return g_liveriesByType[g_paxLiveries].contains(type) || g_liveriesByType[g_cargoLiveries].contains(type);
}
