#pragma once
// The types with liveries of the categories Light, Buzjets and Rotorcraft, in
// ascending order: when no similar type is known for a type of one of these
// categories, matching tries one of them at random. Filled by the livery
// statistics while the livery index is built.

#include <cstddef>
#include <string>
#include <vector>

extern std::vector<std::string> g_lightTypesWithLiveries;
extern std::vector<std::string> g_buzjetTypesWithLiveries;
extern std::vector<std::string> g_rotorcraftTypesWithLiveries;

// Type codes logged this many to a line.
inline constexpr std::size_t g_typeCodesPerLine = 20;

// Empties the three lists, keeping room for 32 codes each.
void gf_emptyCategoryFallbacks();
// Logs the codes 20 to a line ("  A319,A320,A321") and appends them to the
// light, else the buzjet, else the rotorcraft list when its flag is set.
void gf_logTypeCodes(bool light, bool buzjet, bool rotorcraft, const std::vector<std::string>& codes);
