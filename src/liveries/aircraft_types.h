#pragma once
// Questions answered from the aircraft data base's type and airline tables.

#include <string_view>

// 0 Light, 1 Buzjets, 2 Large, 3 Heavy, 4 HighPerf, 5 Rotorcraft.
using AircraftCategory = int;
inline constexpr AircraftCategory g_categoryLight = 0;
inline constexpr AircraftCategory g_categoryBuzjet = 1;
inline constexpr AircraftCategory g_categoryLarge = 2;
inline constexpr AircraftCategory g_categoryHeavy = 3;
inline constexpr AircraftCategory g_categoryHighPerf = 4;
inline constexpr AircraftCategory g_categoryRotorcraft = 5;
inline constexpr int g_categoryCount = 6;

// The first category set that holds the type, tested large, heavy, buzjet,
// rotorcraft, high-performance; 0 when none does.
AircraftCategory gf_typeCategory(std::string_view type);
bool gf_isKnownType(std::string_view type);
bool gf_isKnownAirline(std::string_view airline);
// Half the type's wing span in nautical miles; else its category's average;
// 0 when neither is known.
double gf_halfWingspanNm(std::string_view type);
// Fills g_categoryHalfWingspanNm from g_halfWingspans.
void gf_computeCategoryWingspans();
// "Light", "Buzjets", "Large", "Heavy", "HighPerf", "Rotorcraft"; std::out_of_range otherwise.
std::string_view gf_categoryName(int category);
