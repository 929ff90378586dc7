/*
 * Answers questions about aircraft types and airlines from the tables of the data base; while
 * these are empty, every type counts as light and unknown. A half wingspan comes from the type's
 * own entry or else from its category's average, and those averages are built with the same
 * gf_typeCategory that later picks one.
 */
#include "liveries/aircraft_types.h"

#include "liveries/aircraft_dbase.h"

#include <array>
#include <stdexcept>
#include <string>

AircraftCategory gf_typeCategory(std::string_view type)
{
    // The first set that holds the type wins, so the order of the tests settles types listed
    // twice: one in both the large and the heavy set is large. Another order would also shift the
    // category averages.
    if (g_largeTypes.contains(type)) {
        return g_categoryLarge;
    }
    if (g_heavyTypes.contains(type)) {
        return g_categoryHeavy;
    }
    if (g_buzjetTypes.contains(type)) {
        return g_categoryBuzjet;
    }
    if (g_rotorcraftTypes.contains(type)) {
        return g_categoryRotorcraft;
    }
    if (g_highPerfTypes.contains(type)) {
        return g_categoryHighPerf;
    }
    return g_categoryLight;
}

bool gf_isKnownType(std::string_view type)
{
    // An empty text is never a known type, even if an empty list item got into the set.
    return !type.empty() && g_knownTypes.contains(type);
}

bool gf_isKnownAirline(std::string_view airline)
{
    return !airline.empty() && g_icaoAirlines.contains(airline);
}

double gf_halfWingspanNm(std::string_view type)
{
    if (const auto it = g_halfWingspans.find(type); it != g_halfWingspans.end()) {
        return it->second;
    }
    // A type found in no set gets the average of the light ones. The value is 0.0 when its
    // category had no wingspan entry.
    return g_categoryHalfWingspanNm[static_cast<std::size_t>(gf_typeCategory(type))];
}

void gf_computeCategoryWingspans()
{
    std::array<double, g_categoryCount> sums{};
    std::array<int, g_categoryCount> counts{};
    for (const auto& [type, half] : g_halfWingspans) {
        const auto category = static_cast<std::size_t>(gf_typeCategory(type));
        sums[category] += half;
        ++counts[category];
    }
    for (std::size_t c = 0; c < sums.size(); ++c) {
        // Without the count test an empty category would be 0 / 0, a NaN that spreads into later
        // sums. Halves of 0.01 and 0.03 give 0.02.
        g_categoryHalfWingspanNm[c] = counts[c] > 0 ? sums[c] / counts[c] : 0.0;
    }
}

std::string_view gf_categoryName(int category)
{
    static const std::array<std::string_view, g_categoryCount> names = {
        "Light", "Buzjets", "Large", "Heavy", "HighPerf", "Rotorcraft"};
    // Checked before the cast, which would turn -1 into a huge index.
    if (category < 0 || category >= g_categoryCount) {
        throw std::out_of_range("aircraft category " + std::to_string(category));
    }
    return names[static_cast<std::size_t>(category)];
}
