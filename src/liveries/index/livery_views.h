#pragma once
// The views of the livery index that matching looks things up in: the index
// split into passenger and cargo liveries per airline, and the liveries of each
// type over all airlines. They hold string views of the index's titles, so they
// are built only from the finished index and emptied together with it.

#include "foundation/text/string_map.h"

#include <array>
#include <string_view>
#include <vector>

using TitleViews = std::vector<std::string_view>;
using TypeTitleViews = StringMap<TitleViews>;  // type -> views of titles in g_liveryIndex

inline constexpr int g_paxLiveries = 0;
inline constexpr int g_cargoLiveries = 1;

// airline -> type -> titles, a type only with titles, an airline only with a type.
extern StringMap<TypeTitleViews> g_paxLiveriesByAirline;
extern StringMap<TypeTitleViews> g_cargoLiveriesByAirline;
// type -> titles over all airlines: [g_paxLiveries] and [g_cargoLiveries].
extern std::array<TypeTitleViews, 2> g_liveriesByType;

// g_paxLiveriesByAirline and g_cargoLiveriesByAirline from the finished index.
void gf_buildAirlineLiveryMaps();
// Both maps of g_liveriesByType from the finished index.
void gf_buildTypeLiveryMaps();

// The type has passenger or cargo liveries of any airline.
bool gf_typeHasLiveries(std::string_view type);
