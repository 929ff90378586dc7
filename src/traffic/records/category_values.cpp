/*
 * Looks up the motion values of an aircraft category in a constant table whose row order is the
 * category number.
 */
#include "traffic/records/category_values.h"

#include <array>
#include <stdexcept>

namespace {

// Light, Buzjets, Large, Heavy, HighPerf, Rotorcraft.
constexpr std::array<CategoryValues, 6> g_values{{
    {250, 250, 100, 200, -9.0, -15.0, 0.15, 0.5, 5.0},
    {300, 300, 200, 250, -8.0, -18.0, 0.10, 0.75, 4.5},
    {400, 350, 200, 300, -6.0, -16.5, 0.07, 0.6, 4.0},
    {450, 450, 250, 400, -5.0, -12.5, 0.05, 0.5, 3.0},
    {150, 150, 100, 200, -6.0, -20.0, 0.10, 1.0, 4.5},
    {100, 100, 100, 100, -20.0, -30.0, 0.20, 0.75, 5.0},
}};

}  // namespace

const CategoryValues& gf_categoryValues(std::int32_t category)
{
    // Valid are 0 to 5: 6 equals the table's size and throws, as does -1, before either becomes an
    // index.
    if (category < 0 || static_cast<std::size_t>(category) >= g_values.size()) {
        throw std::out_of_range("aircraft category");
    }
    return g_values[static_cast<std::size_t>(category)];
}
