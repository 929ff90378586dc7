#pragma once
// An aircraft data base shaped like the real one (a few thousand types and
// airlines, any number of registrations), shared by the benchmarks that read one.

#include "data_source.h"

#include <cstddef>
#include <string>

namespace zbench {

inline constexpr int g_dbaseTypeCount = 1500;
inline constexpr int g_dbaseAirlineCount = 5000;
inline constexpr int g_dbaseCargoEvery = 20;     // every 20th registration flies freight
inline constexpr int g_dbaseOperatorEvery = 8;   // every 8th has an operator of its own

// value in base 36 (letters first), width symbols.
inline std::string base36(int value, int width)
{
    static const char symbols[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string text(static_cast<std::size_t>(width), 'A');
    for (int i = width - 1; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = symbols[value % 36];
        value /= 36;
    }
    return text;
}

// Types of every category (type i has category i % 6), airlines of three
// letters and the given number of registrations spread over them.
inline datagen::DataSource realisticDbaseSource(int registrations)
{
    datagen::DataSource source;
    for (int i = 0; i < g_dbaseTypeCount; ++i) {
        source.types.push_back({base36(i, 4), i % 6, 8.0 + (i % 70)});
        if (i % 10 == 0) {
            source.similarGroups.push_back({base36(i, 4), base36(i + 1, 4), base36(i + 2, 4)});
        }
    }
    source.cargoTypes = {base36(3, 4), base36(9, 4)};
    for (int i = 0; i < g_dbaseAirlineCount; ++i) {
        source.airlines.push_back(base36(i, 3));
    }
    source.cargoOperators = {source.airlines[1], source.airlines[2]};
    source.publishers = {"Northwind Scenery,northwind", "Harbour Sim,harboursim"};
    source.simaddons20 = {"LFPG", "KJFK"};
    source.thirdParties20 = {{"Northwind Scenery", {"EHAM2", "EDDF3"}}};
    static const char* const prefixes[] = {"D-", "PH-", "G-", "F-", "N", "EI-", "HB-", "OE-", "9H-", "C-"};
    for (int i = 0; i < registrations; ++i) {
        const int n = i / 10;
        source.registrations.push_back({std::string(prefixes[i % 10]) + base36(n, 4),
                                        source.airlines[static_cast<std::size_t>(n % g_dbaseAirlineCount)],
                                        source.types[static_cast<std::size_t>(i % g_dbaseTypeCount)].code,
                                        i % g_dbaseOperatorEvery == 0 ? source.airlines[7] : std::string(),
                                        i % g_dbaseCargoEvery == 0});
    }
    return source;
}

}  // namespace zbench
